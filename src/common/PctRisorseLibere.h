// The percentage of free system resources, as the environment layer and start-up check it.
#pragma once

namespace vek {

// Asks the free-resources service of the system layer; any failure of the service (or an
// answer that is not a number) gives 100, so a missing service never closes windows. With
// the "DEBUG" switch the log gets "Controllo risorse libere" before and "Fine controllo
// risorse libere: " and the value (in the user's number format) after.
float PctRisorseLibere();

}  // namespace vek
