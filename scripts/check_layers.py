#!/usr/bin/env python3
"""Fails when a source file includes a header of a higher layer.

Folders of src/ depend downwards only: system < todo < state < preview, exec
< batch < app, and preview and exec do not include each other. No engine
file includes a window header (the main window and its pages in app/, the
list view, the window base class). The pages (app/pages/) see the frame
through their PageHost only, never the main window's header. Tidings includes
only itself and header-only parts of system/.

Usage: check_layers.py [SRC_DIR]   (default: the src/ beside this script)
"""
import pathlib
import re
import sys

RANK = {"system": 0, "todo": 1, "state": 2, "preview": 3, "exec": 3, "batch": 4, "app": 5}
ENGINE = {"system", "todo", "state", "preview", "exec", "batch"}
# Window headers below app/: each may be included by its own source only.
WINDOW_HEADERS = {"todo/todo_view.h", "system/window_base.h"}
# The frame's header, which no page includes.
FRAME_HEADER = "app/main_window.h"
# Generated or resource headers the program itself includes.
OTHER_ALLOWED = {"app": ("version.h", "res/")}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def violations(src):
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        rel = path.relative_to(src).as_posix()
        layer = rel.split("/", 1)[0]
        text = path.read_text(encoding="utf-8", errors="replace")
        for number, included in ((text.count("\n", 0, m.start()) + 1, m.group(1)) for m in INCLUDE.finditer(text)):
            where = f"src/{rel}:{number}: includes \"{included}\""
            target = included.split("/", 1)[0] if "/" in included else None
            if layer == "tidings":
                if target not in ("tidings", "system"):
                    yield f"{where}: tidings includes only itself and system/"
                continue
            if layer not in RANK:
                continue
            if target not in RANK:
                if not any(included.startswith(p) for p in OTHER_ALLOWED.get(layer, ())):
                    yield f"{where}: not a header of a layer (write it as \"folder/name.h\")"
                continue
            if rel.startswith("app/pages/") and included == FRAME_HEADER:
                yield f"{where}: a page includes the frame (it sees its PageHost)"
            elif RANK[target] > RANK[layer]:
                yield f"{where}: {target}/ is above {layer}/"
            elif RANK[target] == RANK[layer] and target != layer:
                yield f"{where}: {layer}/ and {target}/ do not include each other"
            elif layer in ENGINE and included in WINDOW_HEADERS and rel != included.replace(".h", ".cpp") \
                    and rel != included:
                yield f"{where}: an engine file includes a window header"


def main():
    src = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "src"
    if not (src / "system").is_dir():
        print(f"check_layers: no source folders under {src}", file=sys.stderr)
        return 2
    found = list(violations(src))
    for line in found:
        print(line, file=sys.stderr)
    if found:
        print(f"check_layers: {len(found)} include(s) against the layer order", file=sys.stderr)
        return 1
    print("check_layers: every include points downwards")
    return 0


if __name__ == "__main__":
    sys.exit(main())
