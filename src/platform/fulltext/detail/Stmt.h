// A prepared SQLite statement finalised when it goes out of scope.
#pragma once

struct sqlite3_stmt;

namespace vek::fulltext::detail {

struct Stmt {
    sqlite3_stmt* st = nullptr;
    Stmt() = default;
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    ~Stmt();  // finalises
};

}  // namespace vek::fulltext::detail
