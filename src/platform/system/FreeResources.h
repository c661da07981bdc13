// Free system resources, a Windows 9x notion the program still checks at start. One
// injectable service: the default answers 100 (percent); tests put in their own.
#pragma once

#include <memory>

namespace vek::system {

class FreeResources {
public:
    virtual ~FreeResources() = default;
    // Percentage of free resources, 0 to 100.
    virtual float PercentFree() = 0;
};

// The service in use (the default one unless replaced).
FreeResources& Resources();
// Replaces the service; nullptr puts the default back.
void SetResources(std::unique_ptr<FreeResources> resources);

// A service that answers a fixed value, for tests.
class FixedResources : public FreeResources {
public:
    explicit FixedResources(float percent) : m_percent(percent) {}
    float PercentFree() override { return m_percent; }

private:
    float m_percent;
};

}  // namespace vek::system
