#pragma once
// The catalogue's texts, one table per subsystem.  Only SqlCatalog.cpp
// reads these; windows ask SqlCatalog by name.
#include <vector>

namespace SqlCatalogParts {

struct Query {
    const char* name;
    std::vector<const char*> lines;
};

using Part = std::vector<Query>;

// Read only once the program runs (the catalogue's index is built on first
// use), never while other files' statics are initialised.
extern const Part account;
extern const Part municipal;
extern const Part regional;
extern const Part works;
extern const Part staff;
extern const Part participants;
extern const Part schools;

}   // namespace SqlCatalogParts
