#!/usr/bin/env python3
"""Checks the compiled user's guide as a help viewer would read it.

Extracts fguide.chm with libchm's extract_chmLib and checks that it is a
compiled help file with a table of contents and an index, that it holds every
page, picture and style sheet of the guide's sources, that the contents, the
index and every link and picture inside the pages point at something that is
in the file (anchors included), and that every page can be reached from the
table of contents.

Usage: check_guide.py <fguide.chm> <docs/guide folder>
"""
import html.parser
import os
import posixpath
import subprocess
import sys
import tempfile
import urllib.parse


class PageParser(html.parser.HTMLParser):
    """Collects the links, pictures and anchors of one page or sitemap."""

    def __init__(self):
        super().__init__()
        self.links = []  # (attribute, value)
        self.anchors = set()
        self.locals = []  # <param name="Local" value="..."> of the .hhc/.hhk

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        for name in ("href", "src"):
            if attrs.get(name):
                self.links.append((name, attrs[name]))
        for name in ("id", "name"):
            if attrs.get(name) and tag != "param":
                self.anchors.add(attrs[name])
        if tag == "param" and (attrs.get("name") or "").lower() == "local":
            self.locals.append(attrs.get("value") or "")


def parse(path):
    parser = PageParser()
    with open(path, encoding="utf-8", errors="replace") as f:
        parser.feed(f.read())
    return parser


def is_external(link):
    scheme = urllib.parse.urlsplit(link).scheme
    return scheme in ("http", "https", "mailto", "ms-its", "mk")


def main():
    chm, sources = sys.argv[1], sys.argv[2]
    problems = []

    with open(chm, "rb") as f:
        if f.read(4) != b"ITSF":
            print(f"FAILED: {chm} is not a compiled help file")
            return 1

    with tempfile.TemporaryDirectory() as out:
        result = subprocess.run(["extract_chmLib", chm, out], capture_output=True, text=True)
        if result.returncode != 0:
            print(f"FAILED: extract_chmLib could not read {chm}: {result.stderr}")
            return 1
        inside = set()
        for root, _, files in os.walk(out):
            for name in files:
                inside.add(os.path.relpath(os.path.join(root, name), out).replace(os.sep, "/"))

        # Every source file but the project file is in the help file.
        wanted = set()
        for root, _, files in os.walk(sources):
            for name in files:
                rel = os.path.relpath(os.path.join(root, name), sources).replace(os.sep, "/")
                if not rel.endswith(".hhp"):
                    wanted.add(rel)
        for rel in sorted(wanted - inside):
            problems.append(f"not in the help file: {rel}")
        for system in ("#SYSTEM", "#TOPICS", "#URLSTR", "$WWKeywordLinks"):
            if not any(p == system or p.startswith(system + "/") for p in inside):
                problems.append(f"the help file has no {system} (contents or index not compiled)")

        pages = sorted(p for p in inside if p.endswith(".html"))
        parsed = {p: parse(os.path.join(out, p)) for p in pages}

        def target_problem(base, link):
            split = urllib.parse.urlsplit(link)
            path = urllib.parse.unquote(split.path)
            target = posixpath.normpath(posixpath.join(posixpath.dirname(base), path)) if path else base
            if target not in inside:
                return f"missing {target}"
            if split.fragment and target.endswith(".html") and split.fragment not in parsed[target].anchors:
                return f"no anchor #{split.fragment} in {target}"
            return None

        for page, parser in parsed.items():
            for attribute, link in parser.links:
                if is_external(link):
                    continue
                problem = target_problem(page, link)
                if problem:
                    problems.append(f"{page}: {attribute}={link}: {problem}")

        reachable = set()
        for sitemap in ("toc.hhc", "index.hhk"):
            if sitemap not in inside:
                problems.append(f"the help file has no {sitemap}")
                continue
            entries = parse(os.path.join(out, sitemap)).locals
            if not entries:
                problems.append(f"{sitemap} has no entries")
            for link in entries:
                problem = target_problem(sitemap, link)
                if problem:
                    problems.append(f"{sitemap}: {link}: {problem}")
                elif sitemap == "toc.hhc":
                    reachable.add(urllib.parse.urlsplit(link).path)
        for page in pages:
            if page not in reachable:
                problems.append(f"{page} is not in the table of contents")

    for problem in problems:
        print("FAILED:", problem)
    if problems:
        return 1
    print(f"ok: {len(pages)} pages and {len(inside - set(pages))} other files, every link resolved")
    return 0


if __name__ == "__main__":
    sys.exit(main())
