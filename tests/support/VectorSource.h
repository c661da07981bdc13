// Documents for the full-text index builder from a list in memory, as tests make them.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <vector>

#include "platform/fulltext/FullText.h"

namespace vek::test {

class VectorSource : public fulltext::DocumentSource {
public:
    VectorSource(std::vector<fulltext::Document> docs, std::filesystem::path library)
        : m_docs(std::move(docs)), m_library(std::move(library)) {}
    bool Next(fulltext::Document& d) override {
        if (m_next == m_docs.size()) return false;
        if (on_next) on_next(m_next);
        d = m_docs[m_next++];
        return true;
    }
    std::filesystem::path LibraryPath() const override { return m_library; }
    std::function<void(std::size_t)> on_next;

private:
    std::vector<fulltext::Document> m_docs;
    std::size_t m_next = 0;
    std::filesystem::path m_library;
};

}  // namespace vek::test
