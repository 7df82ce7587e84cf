#!/usr/bin/env python3
"""Fails when a function body in src/ is longer than the limit.

Long functions are where a change goes wrong unseen; each step of an
operation gets its own named function instead. The count is the lines from
the line of the opening brace to the line of the closing one. Lambdas and
local classes count towards the function that holds them.

Usage: check_function_length.py [SRC_DIR] [LIMIT]   (defaults: src/ beside
this script, 80)
"""
import pathlib
import re
import sys

CONTROL = re.compile(r"^(if|for|while|switch|catch|do|else|return|case)\b")
QUALIFIERS = re.compile(r"(\s*(const|noexcept|override|final|mutable|&|&&|->\s*[\w:<>,\s*&]+))*\s*$")


def code_only(text):
    """The text with comments, strings and character literals blanked, line breaks kept."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("\n" * text.count("\n", i, j))
            i = j
        elif text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.match(r'R"([^(]*)\(', text[i:])
            end = text.find(")" + m.group(1) + '"', i) if m else -1
            j = n if end < 0 else end + len(m.group(1)) + 2
            out.append('""' + "\n" * text.count("\n", i, j))
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def is_function_head(head):
    head = re.sub(r"\s+", " ", head).strip()
    if not head or CONTROL.match(head) or head.startswith("#"):
        return False
    if re.search(r"\b(class|struct|union|enum|namespace)\b[^()]*$", head):
        return False
    if head.endswith("]") or re.search(r"\]\s*\([^()]*\)" + QUALIFIERS.pattern, head):
        return False  # a lambda at file scope
    stripped = QUALIFIERS.sub("", head)
    # A constructor's member initialisers end in ')' or '}' after the signature.
    return stripped.endswith(")") or re.search(r"\)\s*:\s*.+[)}]$", stripped) is not None


def long_functions(src, limit):
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        code = code_only(path.read_text(encoding="utf-8", errors="replace"))
        depth = 0
        open_at = None  # (depth, line, head) of the function body being read
        last_stop = 0
        for i, c in enumerate(code):
            if c == "{":
                if open_at is None:
                    head = code[last_stop:i]
                    if is_function_head(head.split("\n#")[-1] if "\n#" in head else head):
                        name = re.sub(r"\s+", " ", head).strip()
                        open_at = (depth, code.count("\n", 0, i) + 1, name)
                depth += 1
                last_stop = i + 1
            elif c == "}":
                depth -= 1
                last_stop = i + 1
                if open_at is not None and depth == open_at[0]:
                    lines = code.count("\n", 0, i) + 1 - open_at[1] + 1
                    if lines > limit:
                        rel = path.relative_to(src.parent).as_posix()
                        yield f"{rel}:{open_at[1]}: {lines} lines: {open_at[2][:100]}"
                    open_at = None
            elif c == ";" and open_at is None:
                last_stop = i + 1


def main():
    here = pathlib.Path(__file__).resolve().parent
    src = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else here.parent / "src"
    limit = int(sys.argv[2]) if len(sys.argv) > 2 else 80
    found = list(long_functions(src, limit))
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} function(s) longer than {limit} lines: split them into named steps")
        return 1
    print(f"no function in {src} is longer than {limit} lines")
    return 0


if __name__ == "__main__":
    sys.exit(main())
