#pragma once
// The catalogue's texts, one function per subsystem.  Only SqlCatalog.cpp
// reads these; windows ask SqlCatalog by name.
#include <vector>

namespace SqlCatalogParts {

struct Query {
    const char* name;
    std::vector<const char*> lines;
};

const std::vector<Query>& sqlAccount();
const std::vector<Query>& sqlMunicipal();
const std::vector<Query>& sqlRegional();
const std::vector<Query>& sqlWorks();
const std::vector<Query>& sqlStaff();
const std::vector<Query>& sqlParticipants();
const std::vector<Query>& sqlSchools();

}  // namespace SqlCatalogParts
