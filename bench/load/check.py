"""The figures and the invariants of one round of bench/load.sh.

    check.py DIR NAME DATABASE PRISTINE CLIENT...   one round: prints its
        report and writes DIR/../NAME.json for the summary
    check.py --summary PROCESSES WORK [NODES]         the ratio table, the
        lines of the shared and writer-stop rounds, and the closing "load: ..."

DIR holds one log per process (N.jsonl, a JSON object per action: kind,
start, ms, outcome, class, wrote) and N.out (its output; "exit C" when it
failed), and "restart" ("FROM TO" in epoch ms when the server was restarted).
The invariants are read from the database with the mariadb client:
  - no pupil has two entries of one olympiad, stage and period (beyond any the
    pristine data had);
  - a registration reported done exists once with its additional row, one
    reported failed left no account;
  - an entry a move reported on the list is there once, one it reported
    removed is gone; a failed move left the lists as they were;
  - the score stored is the last one entered (by hand or imported) where
    that action succeeded, and the score before it where it failed;
  - a pupil's olympiads are the last ones saved, or those before a failed save.
A failure that says its outcome is unknown (the link went during the commit)
binds nothing but the duplicates and half-written rows; a move whose box says
it is stored (reading the lists again failed) must be stored whole.
Where two processes work on the same key (the shared round's pairs), the
last action on it decides, and an action of the other process that ran at
the same time may have won instead: either outcome is accepted, a third one
is a violation.  A login registered by both of a pair: exactly one account
(with its additional row), at most one process told it succeeded, the other
told the login is taken or failed with nothing stored; no pupil holds one
olympiad twice among the choices.
"""
import glob
import json
import re
import os
import statistics
import subprocess
import sys
import time

UNKNOWN = "lost link, outcome unknown"
STORED = "stored, lists not read again"


def pct(values, p):
    if not values:
        return float("nan")
    s = sorted(values)
    k = max(0, min(len(s) - 1, int(round(p / 100.0 * len(s) + 0.5)) - 1))
    return s[k]


class Db:
    def __init__(self, client, database):
        self.client = client
        self.database = database

    def rows(self, sql):
        # Again when the client fails: a node of a cluster may refuse a read
        # for a moment while it catches up, and a server whose temporary
        # files sit in a /tmp that other work clears fails a grouping read.
        for attempt in range(3):
            run = subprocess.run(self.client + ["-N", "-B", self.database], input=sql, capture_output=True,
                                 text=True)
            if run.returncode == 0:
                return [line.split("\t") for line in run.stdout.splitlines() if line]
            time.sleep(1)
        raise RuntimeError("%s\n%s" % (sql, run.stderr))


def ids_sql(ids):
    return ",".join(str(int(i)) for i in sorted(ids)) or "NULL"


def load_actions(folder):
    actions = []
    for path in sorted(glob.glob(os.path.join(folder, "*.jsonl"))):
        proc = os.path.basename(path).split(".")[0]
        with open(path, encoding="utf-8") as f:
            for line in f:
                line = line.strip()
                if line:
                    a = json.loads(line)
                    a["proc"] = proc
                    actions.append(a)
    actions.sort(key=lambda a: a["start"])
    return actions


def overlap(a, b):
    return a["start"] < b["start"] + b["ms"] and b["start"] < a["start"] + a["ms"]


class Expect:
    """What each key should hold at the end: the last action's want, or that
    of another process's action running at the same time as it."""

    def __init__(self):
        self.by_key = {}

    def set(self, key, want, action):
        self.by_key.setdefault(key, []).append((want, action))

    def keys(self):
        return self.by_key.keys()

    def accepted(self, key):
        entries = sorted(self.by_key[key], key=lambda e: e[1]["start"])
        last_want, last = entries[-1]
        wants = [last_want]
        for want, a in entries[:-1]:
            if a["proc"] != last["proc"] and overlap(a, last) and want not in wants:
                wants.append(want)
        return wants, last


def check(actions, db, pristine):
    """The violations, each a line of text."""
    v = []
    period = "(SELECT id FROM tkz_periods WHERE active=1)"

    # Duplicate entries, beyond those the pristine data had.
    dup_sql = ("SELECT userID, educationlListID, levelolimpID, periodID, COUNT(*) FROM %s "
               "GROUP BY userID, educationlListID, levelolimpID, periodID HAVING COUNT(*) > 1")
    before = {tuple(r[:4]) for r in db.rows(dup_sql % ("`%s`.tkz_application" % pristine))}
    for r in db.rows(dup_sql % "tkz_application"):
        if tuple(r[:4]) not in before:
            v.append("duplicate entry: pupil %s olympiad %s stage %s period %s, %s times" % tuple(r))

    def failed(a):
        return a["outcome"] != "ok"

    def binding(a):
        return a["outcome"] == "ok" or a.get("class") != UNKNOWN

    # Registrations: a login may be tried by both processes of a pair.
    regs = {}
    for a in actions:
        if a["kind"] == "register":
            regs.setdefault(a["wrote"]["login"], []).append(a)
    if regs:
        found = {}
        for email, n, add, role, area in db.rows(
                "SELECT U.email, COUNT(*), SUM((SELECT COUNT(*) FROM tkz_users4add A WHERE A.usersID=U.id)), "
                "MIN(U.roleID), MIN(U.areaID) FROM tkz_users U WHERE U.email LIKE 'load-%@load.local' "
                "GROUP BY U.email"):
            found[email] = (int(n), int(add or 0), int(role), int(area))
        for login, tries in regs.items():
            n, add, role, area = found.get(login, (0, 0, 0, 0))
            done = [a for a in tries if a["outcome"] == "ok"]
            unknown = [a for a in tries if not binding(a)]
            classes = ", ".join(a.get("class", "ok") for a in tries)
            if n and (n != 1 or add != 1 or role != 4 or area != tries[0]["area"]):
                v.append("registration %s: %d accounts, %d additional rows, role %d, area %d (%s)"
                         % (login, n, add, role, area, classes))
            elif len(done) > 1:
                v.append("registration %s reported done %d times, %d accounts" % (login, len(done), n))
            elif done and n != 1:
                v.append("registration %s reported done, no account" % login)
            elif not done and not unknown and n != 0:
                v.append("registration %s reported failed (%s), the account exists" % (login, classes))

    # Moves between the stage lists: what each key should be at the end.
    cand, entry = Expect(), Expect()  # municipal entry id -> listed?; list entry id -> exists?
    for a in actions:
        if a["kind"] not in ("move_one", "remove_one", "move_all"):
            continue
        w = a["wrote"]
        if a["outcome"] == "ok":
            for c in w.get("added", []):
                cand.set(c, True, a)
            for c in w.get("returned", []):
                cand.set(c, False, a)
            for e in w.get("removed", []):
                entry.set(e, False, a)
        elif a.get("class", "").startswith(STORED):
            # The change is committed; only reading the lists again failed.
            # Candidates that came back were read: their pupils left the list.
            for c in w.get("chosen", []) if a["kind"] != "remove_one" else []:
                cand.set(c, True, a)
            for c in w.get("returned", []):
                cand.set(c, False, a)
            for e in w.get("chosen", []) if a["kind"] == "remove_one" else []:
                entry.set(e, False, a)
        elif binding(a):
            for c in w.get("chosen", []) if a["kind"] != "remove_one" else []:
                cand.set(c, False, a)
            for e in w.get("chosen", []) if a["kind"] == "remove_one" else []:
                entry.set(e, True, a)
    if cand.keys():
        pairs = {int(r[0]): (r[1], r[2]) for r in db.rows(
            "SELECT id, userID, educationlListID FROM tkz_application WHERE id IN (%s)" % ids_sql(cand.keys()))}
        listed = {(r[0], r[1]): int(r[2]) for r in db.rows(
            "SELECT userID, educationlListID, COUNT(*) FROM tkz_application WHERE levelolimpID=3 AND periodID=%s "
            "AND userID IN (SELECT userID FROM tkz_application WHERE id IN (%s)) GROUP BY userID, educationlListID"
            % (period, ids_sql(cand.keys())))}
        # A "<" whose lists could not be read again names the entries it
        # removed but not their candidates: a pupil moved earlier in that
        # olympiad may have gone with it.
        # (Either coordinator of the area: a pair shares its lists.)
        blind = [(a["area"], a["wrote"].get("olympiad"), a["start"]) for a in actions
                 if a["kind"] == "remove_one" and a.get("class", "").startswith(STORED)]
        for c in cand.keys():
            wants, a = cand.accepted(c)
            n = listed.get(pairs.get(c), 0)
            if wants == [True] and n == 0 and any(area == a["area"] and o == a["wrote"].get("olympiad")
                                                  and t > a["start"] for area, o, t in blind):
                continue
            if n > 1 or (n == 1) not in wants:
                v.append("%s %s (%s): municipal entry %d has %d regional entries, expected %s"
                         % (a["kind"], a["outcome"], a.get("class", "ok"), c, n,
                            " or ".join("1" if w else "0" for w in wants)))
    if entry.keys():
        there = {int(r[0]) for r in db.rows("SELECT id FROM tkz_application WHERE id IN (%s)"
                                            % ids_sql(entry.keys()))}
        for e in entry.keys():
            wants, a = entry.accepted(e)
            if (e in there) not in wants:
                v.append("%s %s (%s): list entry %d %s" % (a["kind"], a["outcome"], a.get("class", "ok"), e,
                                                           "is gone" if True in wants else "is still there"))

    # Scores: typed and imported.
    score = Expect()
    for a in actions:
        if a["kind"] not in ("score", "import") or not binding(a):
            continue
        w = a["wrote"]
        for k, s in (w.get("scores", {}) if a["outcome"] == "ok" else w.get("before", {})).items():
            score.set(int(k), float(s), a)
    if score.keys():
        stored = {int(r[0]): float(r[1] or 0) for r in db.rows(
            "SELECT id, result FROM tkz_application WHERE id IN (%s)" % ids_sql(score.keys()))}
        for k in score.keys():
            wants, a = score.accepted(k)
            if not any(abs(stored.get(k, float("nan")) - want) <= 1e-6 for want in wants):
                v.append("%s %s (%s): entry %d holds %s, expected %s" % (a["kind"], a["outcome"],
                         a.get("class", "ok"), k, stored.get(k), " or ".join(str(w) for w in wants)))

    # Olympiad choices: none twice, and the last saved.
    twice = ("SELECT usersID, educationListID, COUNT(*) FROM %%s WHERE periodsID=%s "
             "GROUP BY usersID, educationListID HAVING COUNT(*) > 1" % period)
    before = {tuple(r[:2]) for r in db.rows(twice % ("`%s`.tkz_userseducation" % pristine))}
    for r in db.rows(twice % "tkz_userseducation"):
        if tuple(r[:2]) not in before:
            v.append("choices: pupil %s holds olympiad %s %s times" % tuple(r))
    chosen = Expect()
    for a in actions:
        if a["kind"] != "choices" or not binding(a) or "pupil" not in a["wrote"]:
            continue
        w = a["wrote"]
        chosen.set(int(w["pupil"]), sorted(w["after"] if a["outcome"] == "ok" else w["before"]), a)
    if chosen.keys():
        now = {}
        for pupil, edu in db.rows("SELECT usersID, educationListID FROM tkz_userseducation WHERE periodsID=%s "
                                  "AND usersID IN (%s)" % (period, ids_sql(chosen.keys()))):
            now.setdefault(int(pupil), []).append(int(edu))
        for p in chosen.keys():
            wants, a = chosen.accepted(p)
            if sorted(now.get(p, [])) not in wants:
                v.append("choices %s (%s): pupil %d has %s, expected %s" % (
                    a["outcome"], a.get("class", "ok"), p, sorted(now.get(p, [])), " or ".join(map(str, wants))))
    return v


def round_report(folder, name, database, pristine, client):
    actions = load_actions(folder)
    db = Db(client, database)
    kinds = {}
    for a in actions:
        k = kinds.setdefault(a["kind"], {"ms": [], "errors": {}, "count": 0})
        k["count"] += 1
        if a["outcome"] == "ok":
            k["ms"].append(a["ms"])
        else:
            k["errors"][a.get("class", "?")] = k["errors"].get(a.get("class", "?"), 0) + 1
    procs = sorted(glob.glob(os.path.join(folder, "*.out")))
    crashed = [os.path.basename(p) for p in procs if "exit " in open(p, encoding="utf-8", errors="replace").read()]
    print("round %s: %d processes, %d actions" % (name, len(procs), len(actions)))
    print("  %-13s %6s %8s %8s %8s  errors" % ("action", "count", "p50 ms", "p95 ms", "p99 ms"))
    summary = {}
    for kind in sorted(kinds):
        k = kinds[kind]
        p50, p95, p99 = pct(k["ms"], 50), pct(k["ms"], 95), pct(k["ms"], 99)
        errs = ", ".join("%s: %d" % e for e in sorted(k["errors"].items())) or "-"
        print("  %-13s %6d %8.1f %8.1f %8.1f  %s" % (kind, k["count"], p50, p95, p99, errs))
        summary[kind] = {"count": k["count"], "p50": p50, "p95": p95, "p99": p99, "errors": k["errors"]}
    violations = check(actions, db, pristine)
    for line in violations[:40]:
        print("  VIOLATION " + line)
    if len(violations) > 40:
        print("  ... and %d more violations" % (len(violations) - 40))
    restart = "none"
    with open(os.path.join(folder, "restart")) as f:
        span = f.read().split()
    if span:
        fail = os.path.join(folder, "restart.fail")
        if os.path.exists(fail):
            restart = open(fail).read().strip()
        else:
            up = int(span[1])
            after = {a["proc"] for a in actions if a["outcome"] == "ok" and a["start"] >= up}
            missing = [os.path.basename(p).split(".")[0] for p in procs
                       if os.path.basename(p).split(".")[0] not in after]
            hit = sum(1 for a in actions if a["outcome"] != "ok" and int(span[0]) - 1000 <= a["start"] <= up)
            restart = "ok" if not missing and not crashed else "processes-stuck:%s" % ",".join(missing + crashed)
            print("  restart: server down %.1f s, %d actions met it, every process went on: %s"
                  % ((up - int(span[0])) / 1000.0, hit, "yes" if restart == "ok" else restart))
    moved = None
    writer = os.path.join(folder, "writer")
    if span and os.path.exists(writer):
        first, second = (int(p) for p in open(writer).read().split())
        stop_from, stop_to = int(span[0]), int(span[1])
        before = {a["port"] for a in actions if a["start"] + a["ms"] < stop_from and a.get("port")}
        after = {a["port"] for a in actions if a["start"] > stop_to and a.get("port")}
        went_on = {a["proc"] for a in actions if a["start"] > stop_to and a["outcome"] == "ok"
                   and a.get("port") == second}
        stuck = [os.path.basename(p).split(".")[0] for p in procs
                 if os.path.basename(p).split(".")[0] not in went_on]
        moved = "yes" if before <= {first} and after == {second} and not stuck else (
            "no: before %s, after %s, processes not on %d: %s" % (sorted(before), sorted(after), second,
                                                                ",".join(stuck) or "-"))
        print("  writer stop: node %d stopped after %.1f s of stopping, processes wrote through %s before and "
              "through %s after; every process went on through %d: %s"
              % (first, (stop_to - stop_from) / 1000.0, sorted(before), sorted(after), second,
                 "yes" if not stuck else ",".join(stuck)))
    if crashed:
        print("  processes that failed: " + ", ".join(crashed))
    errors = sum(sum(k["errors"].values()) for k in kinds.values())
    out = {"name": name, "processes": len(procs), "actions": len(actions), "errors": errors,
           "violations": len(violations), "crashed": crashed, "restart": restart, "moved": moved,
           "kinds": summary}
    with open(os.path.join(os.path.dirname(folder), name + ".json"), "w") as f:
        json.dump(out, f)


def p95_ratios(single, many, title):
    """Prints each action's p95 in `many` against `single`; returns the largest ratio and its action."""
    if not (single and many):
        return float("nan"), "-"
    print(title)
    ratios = []
    for kind in sorted(many["kinds"]):
        a, b = many["kinds"][kind]["p95"], single["kinds"].get(kind, {}).get("p95", float("nan"))
        r = a / b if b == b and b > 0 and a == a else float("nan")
        print("  %-13s %8.1f ms / %8.1f ms = %s" % (kind, a, b, "%.2f" % r if r == r else "-"))
        if r == r:
            ratios.append((r, kind))
    return max(ratios) if ratios else (float("nan"), "-")


def saturation_line(work):
    """Actions a second of the back-to-back rounds of 1, 5, 10, ... processes, if they ran."""
    path = os.path.join(work, "saturation.seconds")
    if not os.path.exists(path):
        return None
    with open(path) as f:
        seconds = float(f.read().strip())
    runs = []
    for name in os.listdir(work):
        if name.startswith("sat-") and name.endswith(".json"):
            with open(os.path.join(work, name)) as f:
                runs.append(json.load(f))
    runs.sort(key=lambda r: r["processes"])
    return "load-saturation: %s violations=%d" % (
        " ".join("%d=%.1f/s" % (r["processes"], r["actions"] / seconds) for r in runs),
        sum(r["violations"] for r in runs))


_LITERAL = re.compile(r"'(?:[^'\\]|\\.|'')*'|\"(?:[^\"\\]|\\.)*\"|\b0x[0-9a-fA-F]+\b|\b\d+(?:\.\d+)?\b")
_LIST = re.compile(r"\?(?:\s*,\s*\?)+")


def statement_kind(sql):
    """The statement with its values taken out: what the server ran, not with what."""
    kind = _LIST.sub("?,…", _LITERAL.sub("?", sql))
    kind = " ".join(kind.split())
    return kind if len(kind) <= 90 else kind[:89] + "…"


def server_times(path):
    """{kind: [ms, ...]} of a round's slow log, or None when the round kept none."""
    if not os.path.exists(path):
        return None
    kinds = {}
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            ms, _, sql = line.rstrip("\n").partition("\t")
            if not sql or sql.upper().startswith(("SET ", "SHOW ", "SELECT @@", "COMMIT", "ROLLBACK", "START ")):
                continue
            kinds.setdefault(statement_kind(sql), []).append(float(ms))
    return kinds


def server_time_table(single, many, processes):
    """The server's own time per statement kind with 1 and with N pausing processes."""
    every_single = [t for v in single.values() for t in v]
    every_many = [t for v in many.values() for t in v]
    print("server time per statement kind, %d pausing processes against 1 (slow log, all statements):" % processes)
    print("  %6s %9s %9s %6s  %s" % ("count", "p95 ms", "1 proc", "ratio", "statement"))
    ratios = []
    for kind in sorted(many, key=lambda k: -sum(many[k]))[:15]:
        a, b = pct(many[kind], 95), pct(single.get(kind, []), 95)
        r = a / b if b == b and b > 0 else float("nan")
        print("  %6d %9.2f %9.2f %6s  %s" % (len(many[kind]), a, b, "%.2f" % r if r == r else "-", kind))
        # A kind the single process ran a handful of times has no p95 to compare.
        if r == r and len(single.get(kind, [])) >= 20:
            ratios.append((r, kind[:40]))
    worst = max(ratios) if ratios else (float("nan"), "-")
    print("load-paused-server: statements=%d p95=%.2f ms (1 process %.2f ms) kind-ratio-max=%.2f (%s)"
          % (len(every_many), pct(every_many, 95), pct(every_single, 95), worst[0], worst[1]))


def summary(processes, work, nodes):
    rounds = {}
    for name in ("single", "load", "restart", "shared", "writer-stop", "paused-single", "paused"):
        path = os.path.join(work, name + ".json")
        if os.path.exists(path):
            with open(path) as f:
                rounds[name] = json.load(f)
            with open(os.path.join(work, name + ".txt")) as f:
                sys.stdout.write(f.read())
    single, load = rounds.get("single"), rounds.get("load")
    ratio_max, worst = p95_ratios(single, load, "p95 at %d processes against 1 process (goal <= 3):" % processes)
    paused_single, paused = rounds.get("paused-single"), rounds.get("paused")
    if paused_single and paused:
        paused_max, paused_worst = p95_ratios(
            paused_single, paused, "p95 at %d pausing processes against 1 pausing process (goal <= 2):" % processes)
        print("load-paused: processes=%d actions=%d violations=%d p95-ratio-max=%.2f (%s)"
              % (paused["processes"], paused["actions"], paused["violations"], paused_max, paused_worst))
        single_server = server_times(os.path.join(work, "paused-single.server"))
        many_server = server_times(os.path.join(work, "paused.server"))
        if single_server and many_server:
            server_time_table(single_server, many_server, processes)
    shared, stop = rounds.get("shared"), rounds.get("writer-stop")
    if shared:
        print("load-shared-area: processes=%d nodes=%d actions=%d violations=%d"
              % (shared["processes"], nodes, shared["actions"], shared["violations"]))
    if stop:
        print("load-writer-stop: processes=%d nodes=%d actions=%d violations=%d moved=%s"
              % (stop["processes"], nodes, stop["actions"], stop["violations"], stop.get("moved")))
    saturation = saturation_line(work)
    if saturation:
        print(saturation)
    violations = sum(r["violations"] for r in rounds.values())
    errors = sum(r["errors"] for r in rounds.values() if r["name"] != "single")
    restart = rounds.get("restart", {}).get("restart", "not run")
    if not (load or "restart" in rounds):
        return
    print("load: processes=%d actions=%d violations=%d errors=%d p95-ratio-max=%.2f (%s) restart=%s"
          % (processes, load["actions"] if load else 0, violations, errors, ratio_max, worst, restart))


if __name__ == "__main__":
    if sys.argv[1] == "--summary":
        summary(int(sys.argv[2]), sys.argv[3], int(sys.argv[4]) if len(sys.argv) > 4 else 1)
    else:
        round_report(sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5:])
