#!/usr/bin/python3
"""The Debian package of the workstation, built from a built tree and checked.

    package_test.py BUILD_DIR VERSION      build with scripts/package --no-build, check it,
                                           and check that broken copies of it are refused
    package_test.py --check DEB VERSION    check a package made elsewhere

The checks: the file name and control fields (Depends from the linked
libraries plus Qt's MySQL driver), the files a desktop install needs, the menu
entry and its icon, the AppStream metadata, the sample settings against the
README's table of keys, the changelog's version, `velmora --version` of the
packaged program without a display, and no error from lintian.
"""
import configparser
import gzip
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
APP_ID = "local.velmora.Velmora"
ENTRY_NAME = "Велмора — АРМ муниципального координатора"
FILES = {
    "/usr/bin/velmora": "-rwxr-xr-x",
    "/usr/share/applications/%s.desktop" % APP_ID: "-rw-r--r--",
    "/usr/share/icons/hicolor/scalable/apps/velmora.svg": "-rw-r--r--",
    "/usr/share/metainfo/%s.metainfo.xml" % APP_ID: "-rw-r--r--",
    "/usr/share/man/man1/velmora.1.gz": "-rw-r--r--",
    "/usr/share/doc/velmora/copyright": "-rw-r--r--",
    "/usr/share/doc/velmora/changelog.gz": "-rw-r--r--",
    "/usr/share/doc/velmora/examples/velmora.ini": "-rw-r--r--",
}
# Shared libraries the program links (found by dpkg-shlibdeps) and the
# driver plugin it loads at run time.
DEPENDS = ["libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6sql6", "libqt6charts6", "libmariadb3",
           "libcurl4", "libqt6sql6-mysql"]
SECRET_KEYS = {"Password", "FtpPassword"}


def run(cmd, **kw):
    return subprocess.run(cmd, capture_output=True, text=True, **kw)


def field(deb, name):
    return run(["dpkg-deb", "-f", deb, name]).stdout.strip()


def contents(deb):
    """path -> (mode, owner) of every file and folder of the package."""
    out = run(["dpkg-deb", "-c", deb], check=True).stdout
    entries = {}
    for line in out.splitlines():
        parts = line.split(None, 5)
        path = parts[5].split(" -> ")[0]
        entries[path[1:].rstrip("/") or "/"] = (parts[0], parts[1])
    return entries


def documented_keys():
    """section -> keys, from the table of the README's Configuration section."""
    with open(os.path.join(ROOT, "README.md"), encoding="utf-8") as f:
        text = f.read()
    section = text.split("\n## Configuration", 1)[1].split("\n## ", 1)[0]
    keys = {}
    sections = []
    for line in section.splitlines():
        cells = line.split("|")
        if len(cells) < 4 or not line.startswith("|"):
            continue
        named = re.findall(r"`\[([A-Za-z0-9_]+)\]`", cells[1])
        sections = named or sections
        for s in sections:
            keys.setdefault(s, set()).update(re.findall(r"`([A-Za-z_][A-Za-z0-9_]*)`", cells[2]))
    return keys


def sample_problems(path):
    problems = []
    ini = configparser.ConfigParser(interpolation=None, comment_prefixes=(";",), strict=True)
    ini.optionxform = str
    with open(path, encoding="utf-8") as f:
        raw = f.read()
    ini.read_string(raw)
    # A key left out on purpose is shown commented out with its example.
    commented = set()
    section = None
    for line in raw.splitlines():
        m = re.match(r"^\[(.+)\]$", line) or re.match(r"^;([A-Za-z_][A-Za-z0-9_]*)=", line)
        if m and line.startswith("["):
            section = m.group(1)
        elif m:
            commented.add((section, m.group(1)))
    documented = documented_keys()
    if not documented:
        problems.append("README: no table of settings keys found")
    for section, keys in sorted(documented.items()):
        for key in sorted(keys):
            if not (ini.has_option(section, key) or (section, key) in commented):
                problems.append("sample settings: [%s] %s missing" % (section, key))
    for section in ini.sections():
        for key in SECRET_KEYS & set(ini.options(section)):
            if ini.get(section, key):
                problems.append("sample settings: [%s] %s holds a value" % (section, key))
    return problems


def unpacked_problems(tree, version):
    problems = []
    desktop = os.path.join(tree, "usr/share/applications/%s.desktop" % APP_ID)
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(desktop, encoding="utf-8")
    values = dict(entry["Desktop Entry"]) if entry.has_section("Desktop Entry") else {}
    expected = {"Type": "Application", "Name": ENTRY_NAME, "Exec": "velmora", "Icon": "velmora",
                "Categories": "Office;Education;"}
    for key, value in expected.items():
        if values.get(key) != value:
            problems.append("desktop entry: %s=%r, expected %r" % (key, values.get(key), value))
    r = run(["desktop-file-validate", desktop])
    if r.returncode != 0:
        problems.append("desktop-file-validate: " + r.stdout + r.stderr)

    metainfo = os.path.join(tree, "usr/share/metainfo/%s.metainfo.xml" % APP_ID)
    r = run(["appstreamcli", "validate", "--no-net", "--no-color", metainfo])
    if r.returncode != 0:
        problems.append("appstreamcli validate: " + r.stdout + r.stderr)
    with open(metainfo, encoding="utf-8") as f:
        xml = f.read()
    for needle in ["<id>%s</id>" % APP_ID, "<launchable type=\"desktop-id\">%s.desktop</launchable>" % APP_ID,
                   "<release version=\"%s\"" % version]:
        if needle not in xml:
            problems.append("metainfo: no " + needle)

    with gzip.open(os.path.join(tree, "usr/share/doc/velmora/changelog.gz"), "rt", encoding="utf-8") as f:
        top = f.readline()
    if not top.startswith("velmora (%s) " % version):
        problems.append("changelog: latest entry %r, not version %s" % (top.strip(), version))

    problems += sample_problems(os.path.join(tree, "usr/share/doc/velmora/examples/velmora.ini"))

    # As a package installer or a script asks it: no display, no settings.
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "VELMORA_CONFIG")}
    r = run([os.path.join(tree, "usr/bin/velmora"), "--version"], env=env, timeout=60)
    if r.returncode != 0 or r.stdout != "Velmora %s\n" % version:
        problems.append("velmora --version: exit %d, printed %r %r" % (r.returncode, r.stdout, r.stderr))
    return problems


def check(deb, version, lintian=True):
    """The problems of a package; lintian only runs on one whose contents are right."""
    problems = []
    if os.path.basename(deb) != "velmora_%s_amd64.deb" % version:
        problems.append("file name %s" % os.path.basename(deb))
    for name, value in [("Package", "velmora"), ("Version", version), ("Architecture", "amd64")]:
        if field(deb, name) != value:
            problems.append("control: %s is %r, expected %r" % (name, field(deb, name), value))
    depends = {re.sub(r"\s*\(.*\)", "", d).strip() for d in field(deb, "Depends").split(",")}
    problems += ["control: Depends lacks " + d for d in DEPENDS if d not in depends]

    entries = contents(deb)
    for path, mode in FILES.items():
        if path not in entries:
            problems.append("missing " + path)
        elif entries[path] != (mode, "root/root"):
            problems.append("%s: %s %s, expected %s root/root" % ((path,) + entries[path] + (mode,)))
    if problems:
        return problems

    tree = tempfile.mkdtemp(prefix="velmora-deb-")
    try:
        run(["dpkg-deb", "-x", deb, tree], check=True)
        problems += unpacked_problems(tree, version)
    finally:
        shutil.rmtree(tree)
    if problems or not lintian:
        return problems

    r = run(["lintian", "--fail-on", "none", "--tag-display-limit", "0", deb])
    sys.stdout.write("lintian:\n" + r.stdout + r.stderr)
    problems += ["lintian: " + line for line in r.stdout.splitlines() if line.startswith("E:")]
    if r.returncode != 0:
        problems.append("lintian failed to run (%d)" % r.returncode)
    return problems


def broken_copy(deb, work, name, change):
    """A copy of the package with one thing taken away, under the same name."""
    tree = os.path.join(work, name)
    run(["dpkg-deb", "-R", deb, tree], check=True)
    change(tree)
    out = os.path.join(work, name + ".out")
    os.makedirs(out)
    copy = os.path.join(out, os.path.basename(deb))
    run(["dpkg-deb", "--root-owner-group", "-Znone", "-b", tree, copy], check=True)
    shutil.rmtree(tree)
    return copy


def edit(path, old, new):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    assert old in text, (path, old)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text.replace(old, new))


def self_test(deb, version, work):
    """Each broken copy must be refused: the checks can fail."""
    breaks = [
        ("no desktop entry", lambda t: os.remove(os.path.join(t, "usr/share/applications/%s.desktop" % APP_ID))),
        ("no MySQL driver dependency", lambda t: edit(os.path.join(t, "DEBIAN/control"),
                                                      "libqt6sql6-mysql", "libqt6sql6")),
        ("sample without a time-out",
         lambda t: edit(os.path.join(t, "usr/share/doc/velmora/examples/velmora.ini"), "ReadTimeoutSec=30\n", "")),
        ("a password in the sample",
         lambda t: edit(os.path.join(t, "usr/share/doc/velmora/examples/velmora.ini"),
                        "FtpPassword=\n", "FtpPassword=c2VjcmV0\n")),
    ]
    failures = []
    for i, (what, change) in enumerate(breaks):
        problems = check(broken_copy(deb, work, "broken%d" % i, change), version, lintian=False)
        print("broken copy, %s: %s" % (what, "; ".join(problems) or "ACCEPTED"))
        if not problems:
            failures.append("a package with %s passed the checks" % what)
    return failures


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--check":
        problems = check(os.path.abspath(sys.argv[2]), sys.argv[3])
    elif len(sys.argv) == 3:
        build, version = os.path.abspath(sys.argv[1]), sys.argv[2]
        work = tempfile.mkdtemp(prefix="velmora-package-test-")
        try:
            env = dict(os.environ, VELMORA_BUILD=build)
            r = run([os.path.join(ROOT, "scripts/package"), "--no-build", work], env=env)
            if r.returncode != 0:
                sys.exit("scripts/package failed:\n" + r.stdout + r.stderr)
            deb = r.stdout.strip().splitlines()[-1]
            print("built " + deb)
            problems = check(deb, version)
            if not problems:
                problems = self_test(deb, version, work)
        finally:
            shutil.rmtree(work)
    else:
        sys.exit(__doc__.strip())
    for p in problems:
        print("FAIL: " + p)
    if problems:
        sys.exit(1)
    print("package: all checks passed")


if __name__ == "__main__":
    main()
