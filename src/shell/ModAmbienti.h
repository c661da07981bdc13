// The environments (the kinds of content window): here only their names.
#pragma once

#include <cstdint>
#include <string>

namespace vek {

// The name of an environment type; a type without one gives "Ambiente " & n & " Non codificato".
std::string AMBIENTE_DescrizioneAmbiente(std::int32_t tipo_ambiente);

}  // namespace vek
