// Parsers of outside data (RTF, pictures, settings, tags) report what they dropped
// through a Reporter and carry on, so one damaged record never stops a whole load.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vek {

class Reporter {
public:
    virtual ~Reporter() = default;
    // `where` is a byte offset or record number in the input, `what` a short sentence.
    virtual void Corruption(std::size_t where, const std::string& what) = 0;
};

// Keeps every report; what tests and callers that only count problems use.
class CollectingReporter : public Reporter {
public:
    struct Entry {
        std::size_t where;
        std::string what;
    };
    void Corruption(std::size_t where, const std::string& what) override {
        entries.push_back({where, what});
    }
    std::vector<Entry> entries;
};

// Drops every report.
class NullReporter : public Reporter {
public:
    void Corruption(std::size_t, const std::string&) override {}
};

}  // namespace vek
