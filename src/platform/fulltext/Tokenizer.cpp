// SQLite's unicode61 tokenizer reached through FTS5's own interface, so that text outside
// the index is cut and folded exactly as the index cuts and folds it.
#include "platform/fulltext/detail/Tokenizer.h"

#include <sqlite3.h>

#include <limits>

namespace vek::fulltext::detail {

namespace {

// An in-memory connection that lends its FTS5 module's tokenizer.
class Holder {
public:
    Holder() {
        if (sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) return;
        fts5_api* api = nullptr;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, "SELECT fts5(?1)", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_pointer(st, 1, &api, "fts5_api_ptr", nullptr);
            sqlite3_step(st);
        }
        sqlite3_finalize(st);
        if (!api || api->iVersion < 2) return;
        void* user_data = nullptr;
        if (api->xFindTokenizer(api, kTokenizerName, &user_data, &m_module) != SQLITE_OK) return;
        std::array<const char*, kTokenizerArguments.size()> arguments = kTokenizerArguments;
        if (m_module.xCreate(user_data, arguments.data(), static_cast<int>(arguments.size()), &m_tokenizer) != SQLITE_OK)
            m_tokenizer = nullptr;
    }
    ~Holder() {
        if (m_tokenizer) m_module.xDelete(m_tokenizer);
        sqlite3_close(m_db);
    }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;

    bool Run(std::string_view utf8, TokenSink token, void* context) {
        if (!m_tokenizer) return false;
        struct Call {
            TokenSink token;
            void* context;
        } call{token, context};
        const auto each = [](void* c, int, const char* folded, int size, int begin, int end) {
            auto* call = static_cast<Call*>(c);
            call->token(call->context, std::string_view(folded, static_cast<std::size_t>(size)),
                        static_cast<std::size_t>(begin), static_cast<std::size_t>(end));
            return SQLITE_OK;
        };
        // The tokenizer counts bytes in an int.
        if (utf8.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return false;
        return m_module.xTokenize(m_tokenizer, &call, FTS5_TOKENIZE_DOCUMENT, utf8.data(), static_cast<int>(utf8.size()),
                                  each) == SQLITE_OK;
    }

private:
    sqlite3* m_db = nullptr;
    fts5_tokenizer m_module{};
    Fts5Tokenizer* m_tokenizer = nullptr;
};

}  // namespace

std::string TokenizeOption() {
    std::string option = std::string("tokenize='") + kTokenizerName;
    for (const char* argument : kTokenizerArguments) option += std::string(" ") + argument;
    return option + "'";
}

bool Tokenize(std::string_view utf8, TokenSink token, void* context) {
    thread_local Holder holder;
    return holder.Run(utf8, token, context);
}

}  // namespace vek::fulltext::detail
