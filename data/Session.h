#pragma once
// Who is signed in: set as one value by sign-in (and cleared by sign-out), so
// the parts of the identity never disagree with each other.
#include <QString>

struct Session {
    int userID = -1;   // -1: nobody is signed in
    int areaID = 0;
    QString FIO;   // display name
    QString LoginUser;   // login as typed
    QString areaName;   // the area's name, read at sign-in

    bool signedIn() const { return userID >= 0; }
    // The same identity; the area's name is read from the area and does not count.
    bool operator==(const Session& o) const
    {
        return userID == o.userID && areaID == o.areaID && FIO == o.FIO && LoginUser == o.LoginUser;
    }
    bool operator!=(const Session& o) const { return !(*this == o); }
};
