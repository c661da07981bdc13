// The engine, database and result set objects over the index files.
#include <map>
#include <utility>
#include <variant>

#include "platform/fulltext/FullText.h"
#include "platform/fulltext/detail/Locate.h"
#include "platform/fulltext/detail/Search.h"
#include "platform/fulltext/detail/Statement.h"

namespace vek::fulltext {

namespace {

constexpr const char* kDamaged = "80900";

using ErrorState = std::shared_ptr<ErrorRecord>;

using detail::SameLetters;

void SetError(ErrorRecord& error, std::string state, long native, std::string text) {
    error = ErrorRecord{std::move(state), native, std::move(text)};
}

// Every operation starts with a clean record; most find it clean already.
void ClearError(ErrorRecord& error) {
    if (!error.sql_state.empty() || error.native_code != 0 || !error.text.empty()) error = {};
}

class CountResult final : public ResultSet {
public:
    CountResult(ErrorState error, long count) : m_error(std::move(error)), m_count(count) {}
    long RowCount() override { return 1; }
    bool GoToRow(long row) override {
        ClearError(*m_error);
        if (row != 1) {
            SetError(*m_error, kDamaged, 0, "Riga " + std::to_string(row) + " fuori dal risultato.");
            return false;
        }
        m_current = true;
        return true;
    }
    std::string Value(std::string_view column) override {
        ClearError(*m_error);
        if (m_current && SameLetters(column, "TOTALE")) return std::to_string(m_count);
        SetError(*m_error, kDamaged, 0, "Colonna sconosciuta o nessuna riga corrente: " + std::string(column));
        return {};
    }

private:
    ErrorState m_error;
    long m_count;
    bool m_current = false;
};

class RowsResult final : public ResultSet {
public:
    RowsResult(ErrorState error, std::shared_ptr<detail::IndexFile> index, std::string expression, long count)
        : m_error(std::move(error)), m_search(std::move(index), std::move(expression)), m_count(count) {}
    long RowCount() override { return m_count; }
    bool GoToRow(long row) override {
        ClearError(*m_error);
        if (row < 1 || row > m_count) {
            SetError(*m_error, kDamaged, 0, "Riga " + std::to_string(row) + " fuori dal risultato.");
            return false;
        }
        detail::SqliteFailure failure;
        const detail::HitRow* hit = m_search.Row(row, failure);
        if (!hit) {
            SetError(*m_error, kDamaged, failure.code, failure.text);
            return false;
        }
        m_row = *hit;
        return true;
    }
    std::string Value(std::string_view column) override {
        ClearError(*m_error);
        if (m_row) {
            if (SameLetters(column, "CodiceOggetto")) return m_row->code;
            if (SameLetters(column, "TipoOggetto")) return m_row->prefix;
            if (SameLetters(column, "Temi")) return m_row->themes;
        }
        SetError(*m_error, kDamaged, 0, "Colonna sconosciuta o nessuna riga corrente: " + std::string(column));
        return {};
    }

private:
    ErrorState m_error;
    detail::Search m_search;
    long m_count;
    std::optional<detail::HitRow> m_row;
};

class FullTextDatabase final : public Database {
public:
    explicit FullTextDatabase(std::shared_ptr<const EngineSettings> settings) : m_settings(std::move(settings)) {}

    void Execute(std::string_view statement) override {
        ClearError(*m_error);
        m_counted.reset();
        auto parsed = detail::ParseStatement(statement);
        if (auto* f = std::get_if<detail::Failure>(&parsed)) return SetError(*m_error, f->sql_state, 0, f->text);
        const auto& st = std::get<detail::Statement>(parsed);
        if (st.kind != detail::Statement::Kind::Set)
            return SetError(*m_error, "37000", 0, "Un'interrogazione va aperta come risultato.");
        m_options[st.option] = st.value;
    }

    std::shared_ptr<ResultSet> OpenResultSet(std::string_view sql, std::optional<std::string>, std::optional<bool>) override {
        ClearError(*m_error);
        // Only the query right after a count can be the rest of its search.
        const std::optional<Counted> counted = std::exchange(m_counted, std::nullopt);
        auto parsed = detail::ParseStatement(sql);
        if (auto* f = std::get_if<detail::Failure>(&parsed)) return Fail(f->sql_state, 0, f->text);
        const auto& st = std::get<detail::Statement>(parsed);
        if (st.kind == detail::Statement::Kind::Set) return Fail("37000", 0, "Un'opzione non dà risultati.");
        auto expression = detail::MatchExpression(st.condition);
        if (auto* f = std::get_if<detail::Failure>(&expression)) return Fail(f->sql_state, 0, f->text);
        const std::string& match = std::get<std::string>(expression);
        // A text of no words (a lone bracket or dash while the reader is still typing)
        // finds nothing, and needs no index to say so.
        if (match.empty()) {
            if (st.kind == detail::Statement::Kind::Count) return std::make_shared<CountResult>(m_error, 0);
            return std::make_shared<RowsResult>(m_error, nullptr, std::string(), 0);
        }

        // The rows query of the search just counted shares the count's look at the
        // configuration and the index file: one search looks at them once.
        const bool same_search = st.kind == detail::Statement::Kind::Rows && counted && m_index &&
                                 counted->table == st.table && counted->match == match;
        detail::Located located =
            same_search ? detail::Located{m_index, "", 0, ""} : detail::LocateIndex(*m_settings, st.table, m_index, m_configs);
        if (!located.index) return Fail(located.sql_state, located.native_code, located.text);
        m_index = located.index;
        std::optional<long> count = CountOf(located.index, match);
        if (!count) return nullptr;
        if (st.kind == detail::Statement::Kind::Count) {
            m_counted = Counted{st.table, match};
            return std::make_shared<CountResult>(m_error, *count);
        }
        return std::make_shared<RowsResult>(m_error, located.index, match, *count);
    }

    bool ErrorPending() const override { return !m_error->sql_state.empty(); }
    ErrorRecord LastError() const override { return *m_error; }

private:
    std::shared_ptr<ResultSet> Fail(const std::string& state, long native, const std::string& text) {
        SetError(*m_error, state, native, text);
        return nullptr;
    }

    // The rows query follows the count query of the same search: the index is read-only,
    // so the count is taken once per opened index file and search.
    std::optional<long> CountOf(const std::shared_ptr<detail::IndexFile>& index, const std::string& match) {
        if (m_last_count && m_last_index == index && m_last_match == match) return m_last_count;
        detail::SqliteFailure failure;
        std::optional<long> count = detail::Search(index, match).Count(failure);
        if (!count) {
            SetError(*m_error, kDamaged, failure.code, failure.text);
            m_last_count.reset();
            return std::nullopt;
        }
        m_last_index = index;
        m_last_match = match;
        m_last_count = count;
        return count;
    }

    // The search the last query counted, while the next query may be its rows query.
    struct Counted {
        int table = 0;
        std::string match;
    };

    // Shared with the engine: a database may outlive the engine that opened it.
    std::shared_ptr<const EngineSettings> m_settings;
    ErrorState m_error = std::make_shared<ErrorRecord>();
    std::map<std::string, std::string> m_options;  // kept, with no effect on results
    detail::ConfigCache m_configs;
    std::shared_ptr<detail::IndexFile> m_index;  // of the last query, kept open
    std::shared_ptr<detail::IndexFile> m_last_index;
    std::string m_last_match;
    std::optional<long> m_last_count;
    std::optional<Counted> m_counted;
};

class DefaultEntry final : public EngineEntry {
public:
    explicit DefaultEntry(std::shared_ptr<const EngineSettings> settings) : m_settings(std::move(settings)) {}
    std::unique_ptr<Database> OpenSSDatabase(std::string_view, std::string_view) override {
        return std::make_unique<FullTextDatabase>(m_settings);
    }

private:
    std::shared_ptr<const EngineSettings> m_settings;
};

class FullTextEngine final : public Engine {
public:
    explicit FullTextEngine(EngineSettings settings)
        : m_default(std::make_shared<const EngineSettings>(std::move(settings))) {}
    EngineEntry& Default() override { return m_default; }

private:
    DefaultEntry m_default;
};

}  // namespace

std::unique_ptr<Engine> MakeEngine(EngineSettings settings) { return std::make_unique<FullTextEngine>(std::move(settings)); }

}  // namespace vek::fulltext
