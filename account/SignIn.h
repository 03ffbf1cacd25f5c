#pragma once
// Sign-in of a municipal coordinator: the dialog, the look-up of the login,
// the password check, the identity set as one Session in the data module and
// the date of the visit.  The main window only shows the outcome (status
// line, menu, announcement).
#include <functional>

class QWidget;

namespace SignIn {

enum class Outcome {
    Cancelled,   // the dialog was closed without OK: nothing changed
    SignedIn,   // the session is set and the visit recorded
    Refused,   // unknown login or wrong password: signed out, and told why
};

// Shows the dialog over parent.  When refused, the session is cleared and
// showSignedOut runs before the box (wrong password) or after it (unknown
// login), as the coordinator sees them.  A database error or an unreadable
// stored hash throws and leaves the identity as it was.
Outcome run(QWidget* parent, const std::function<void()>& showSignedOut = {});

}   // namespace SignIn
