#pragma once
// Who is signed in: set as one value by sign-in (and cleared by sign-out), so
// the parts of the identity never disagree with each other.
#include <QString>

class Dataset;

struct Session {
    int userID = -1;   // -1: nobody is signed in
    int areaID = 0;
    QString FIO;   // display name
    QString LoginUser;   // login as typed
    QString areaName;   // the area's name, read at sign-in

    bool signedIn() const { return userID >= 0; }
    // Binds the parameters of ds that stand for the signed-in identity, named
    // without regard to case: userID, and areaID (also numbered, areaID1,
    // areaID2, where a statement names the area twice).  The caller binds the
    // rest afterwards, and may bind one of these again to mean someone else.
    void bind(Dataset& ds) const;
    // The same identity; the area's name is read from the area and does not count.
    bool operator==(const Session& o) const
    {
        return userID == o.userID && areaID == o.areaID && FIO == o.FIO && LoginUser == o.LoginUser;
    }
    bool operator!=(const Session& o) const { return !(*this == o); }
};
