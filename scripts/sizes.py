#!/usr/bin/env python3
"""The largest source files and the longest function bodies (lambdas too), for keeping the tree in order.

    python3 scripts/sizes.py [--top N] [DIR ...]      (default: src app)

A function is counted from its opening brace's line to its closing brace's line. The scan strips
comments, strings and preprocessor lines, then reads each block's header: a header ending in a
parameter list (and qualifiers) whose name is no statement keyword opens a function; one with a
capture list opens a lambda, named after the function holding it.
"""
import argparse
import os
import re

KEYWORDS = {"if", "for", "while", "switch", "catch", "return", "sizeof", "alignof", "decltype", "noexcept",
            "requires", "static_assert", "defined"}
QUALIFIERS = re.compile(r"(\s*(const|override|final|noexcept|mutable|volatile|&&|&))*\s*(->\s*[\w:<>,\s*&]+)?\s*$")


def strip(text):
    """Blanks comments, string and character literals and preprocessor lines, keeping newlines."""
    out, i, n = [], 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c == "#":
            while i < n and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    out.append(" \n")
                    i += 2
                    continue
                out.append(" ")
                i += 1
            continue
        if c == "/" and text.startswith("//", i):
            while i < n and text[i] != "\n":
                out.append(" ")
                i += 1
            continue
        if c == "/" and text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
            continue
        if c == 'R' and text.startswith('R"', i):
            m = re.match(r'R"([^(]*)\(', text[i:])
            if m:
                end = text.find(")" + m.group(1) + '"', i)
                j = n if end < 0 else end + len(m.group(1)) + 2
                out.append('""' + re.sub(r"[^\n]", " ", text[i + 2:j]))
                i = j
                continue
        if c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum():  # a digit separator
                out.append(" ")
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + " " * (j - i - 1) + c)
            i = j + 1
            continue
        out.append(c)
        line_start = c == "\n" or (line_start and c in " \t")
        i += 1
    return "".join(out)


def header_name(header):
    """The function a block header opens, `(name, is_lambda)`, or None for any other block."""
    h = " ".join(header.split())
    if re.search(r"\]\s*(\([^()]*(\([^()]*\)[^()]*)*\))?\s*(mutable\s*)?(->\s*[\w:<>]+\s*)?$", h) and "[" in h:
        return ("<lambda>", True)
    if not h.endswith(")") and not QUALIFIERS.sub("", h).endswith(")"):
        return None
    # a constructor's initialiser list: cut at the ':' that follows the parameter list
    depth = 0
    for k, ch in enumerate(h):
        if ch == "(":
            depth += 1
        elif ch == ")":
            depth -= 1
        elif ch == ":" and depth == 0 and h[k - 1:k] != ":" and h[k + 1:k + 2] != ":":
            if ")" in h[:k]:
                h = h[:k]
                break
    m = re.search(r"([~\w:]+|operator\s*[^\s(]+)\s*\(", h)
    if not m:
        return None
    name = m.group(1)
    if name.split("::")[-1] in KEYWORDS or name in ("=", "]"):
        return None
    if re.match(r"^(else|do|try)\b", h):
        return None
    return (name, False)


def functions(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        text = strip(f.read())
    found, stack, last_break = [], [], 0
    line = 1
    for i, c in enumerate(text):
        if c == "\n":
            line += 1
        elif c in ";":
            last_break = i + 1
        elif c == "{":
            named = header_name(text[last_break:i])
            if named and named[1]:
                outer = next((s[0] for s in reversed(stack) if s and not s[2]), "?")
                named = ("<lambda in %s>" % outer, True)
            stack.append((named[0], line, named[1]) if named else None)
            last_break = i + 1
        elif c == "}":
            if stack:
                top = stack.pop()
                if top:
                    found.append((line - top[1] + 1, top[0], path, top[1]))
            last_break = i + 1
    return found


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--top", type=int, default=15)
    ap.add_argument("dirs", nargs="*", default=["src", "app"])
    args = ap.parse_args()
    files = []
    for d in args.dirs:
        for root, _, names in os.walk(d):
            files += [os.path.join(root, n) for n in names if n.endswith((".cpp", ".h", ".hpp", ".cc"))]
    sized = sorted(((sum(1 for _ in open(p, encoding="utf-8", errors="replace")), p) for p in files), reverse=True)
    print("largest files (lines):")
    for n, p in sized[:args.top]:
        print("  %5d  %s" % (n, p))
    funcs = sorted((f for p in files for f in functions(p)), key=lambda f: (-f[0], f[2], f[3]))
    print("longest functions (lines):")
    for n, name, p, ln in funcs[:args.top]:
        print("  %5d  %s  (%s:%d)" % (n, name, p, ln))


if __name__ == "__main__":
    main()
