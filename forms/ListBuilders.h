#pragma once
// A list's declaration begins with what every list has: the objectName the
// desktop and the tests find the window by, its title and the catalogue query
// of its rows.  These builders state that in one call, for a ListSpec and for
// the families' own descriptions (the participant, account, school and work
// lists); what makes a list different is then set field by field as before.
#include <tuple>

#include "forms/ListWindow.h"

template <class Spec = ListSpec>
Spec listSpec(const QString& objectName, const QString& caption, const QString& query)
{
    Spec s;
    s.objectName = objectName;
    s.caption = caption;
    s.query = query;
    return s;
}

// A filter combo `name` labelled `label`, over the catalogue query `query`,
// whose chosen id is the list's parameter `param`; the items show the field
// "name" unless listField is set.
inline ListFilter lookupFilter(const QString& name, const QString& label, const QString& query, const QString& param)
{
    ListFilter f;
    std::tie(f.name, f.label, f.query, f.param) = std::tie(name, label, query, param);
    return f;
}
