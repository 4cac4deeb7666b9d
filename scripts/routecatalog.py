#!/usr/bin/env python3
"""Reads the controllers' Registry tables and writes the route catalog source.

Usage: routecatalog.py OUTPUT.cpp CONTROLLER.cpp...

Every call in a controller that names a route ("GET /Cor/:cor", or
router.add("POST", "/Autenticar", ...)) becomes one entry per route: its
resource (the controller's file name), the error prefix and status of its
handler, whether it is paged, the query parameters and headers its handler
reads, whether it reads the body, and what kind of answer it writes. What the
handler reads is taken from the call's own text plus the bodies of the
functions of the same file that the call uses, so helpers are followed.

The server describes its routes from this table (GET /openapi.json); a test
checks that every registered route has an entry.
"""

import os
import re
import sys

METHODS = ("GET", "POST", "PUT", "PATCH", "DELETE")
ROUTE_LITERAL = re.compile(r'^(%s) (/\S*)$' % "|".join(METHODS))
STRING = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
CALL_START = re.compile(r'\b([A-Za-z_]\w*(?:<[\w:]+>)?|router\.add)\s*\(')
STRING_CONSTANT = re.compile(r'\bconst(?:expr)?\s+(?:const\s+)?(?:char\s*\*|std::string|std::string_view)\s*(\w+)\s*=\s*"((?:[^"\\]|\\.)*)"')
OPTIONS_CONSTANT = re.compile(r'constexpr\s+RouteOptions\s+(\w+)\s*\{\s*(\w+)\s*,\s*(\w+)\s*,\s*(\d+)\s*\}')
OPTIONS_LITERAL = re.compile(r'RouteOptions\s*\{\s*(\w+)\s*,\s*(\w+)\s*,\s*(\d+)\s*\}')
LOOP_OVER_NAMES = re.compile(r'for\s*\(\s*const\s+char\s*\*\s*(\w+)\s*:\s*\{([^}]*)\}\s*\)')
FUNCTION_DEF = re.compile(r'^[\w:<>,&*\s]+?\b(\w+)\s*\([^;{]*\)\s*(?:const\s*)?\{', re.M)



def options_constants(text):
    """The RouteOptions constants a source text defines, by name."""
    return {m.group(1): (m.group(2) == "true", m.group(3) == "true", int(m.group(4)))
            for m in OPTIONS_CONSTANT.finditer(text)}


def shared_options(controller_path):
    """The RouteOptions every controller may use, from Handler.h beside it."""
    with open(os.path.join(os.path.dirname(controller_path), "Handler.h"), encoding="utf-8") as f:
        return options_constants(f.read())


def strip_comments(text):
    """Removes // and /* */ comments, keeping string literals intact."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if c == '"':
            j = i + 1
            while j < n and text[j] != '"':
                j += 2 if text[j] == '\\' else 1
            out.append(text[i:j + 1])
            i = j + 1
        elif text.startswith("R\"", i) and (i == 0 or not text[i - 1].isalnum()):
            delim_end = text.index("(", i)
            delim = text[i + 2:delim_end]
            close = text.index(")" + delim + '"', delim_end)
            out.append(text[i:close + len(delim) + 2])
            i = close + len(delim) + 2
        elif text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
        elif text.startswith("/*", i):
            i = text.index("*/", i) + 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def matching(text, start, open_char, close_char):
    """Index just past the bracket closing the one at `start`, skipping strings."""
    depth, i = 0, start
    while i < len(text):
        c = text[i]
        if c == '"':
            i += 1
            while text[i] != '"':
                i += 2 if text[i] == '\\' else 1
        elif c == open_char:
            depth += 1
        elif c == close_char:
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    raise ValueError("unbalanced %s" % open_char)


def split_arguments(args):
    """Top-level comma-separated arguments of a call's argument text."""
    parts, depth, current, i = [], 0, [], 0
    while i < len(args):
        c = args[i]
        if c == '"':
            j = i + 1
            while args[j] != '"':
                j += 2 if args[j] == '\\' else 1
            current.append(args[i:j + 1])
            i = j + 1
            continue
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        if c == "," and depth == 0:
            parts.append("".join(current).strip())
            current = []
        else:
            current.append(c)
        i += 1
    parts.append("".join(current).strip())
    return parts


def unescape(literal):
    return bytes(literal, "utf-8").decode("unicode_escape").encode("latin-1").decode("utf-8")


class Controller:
    def __init__(self, path):
        self.resource = os.path.splitext(os.path.basename(path))[0]
        with open(path, encoding="utf-8") as f:
            self.text = strip_comments(f.read())
        self.strings = {m.group(1): unescape(m.group(2)) for m in STRING_CONSTANT.finditer(self.text)}
        self.options = {**shared_options(path), **options_constants(self.text)}
        self.functions = {}
        for m in FUNCTION_DEF.finditer(self.text):
            name = m.group(1)
            if name in ("if", "for", "while", "switch", "catch", "Registry"):
                continue
            body_start = m.end() - 1
            self.functions[name] = self.text[body_start:matching(self.text, body_start, "{", "}")]

    def registry_body(self):
        m = re.search(r'void\s+Registry\s*\(\s*http::Router&\s*router\s*\)\s*\{', self.text)
        if not m:
            return ""
        return self.text[m.end() - 1:matching(self.text, m.end() - 1, "{", "}")]

    def with_helpers(self, text):
        """The text plus the bodies of the file's functions it calls, followed transitively."""
        seen, pending, parts = set(), [text], [text]
        while pending:
            current = pending.pop()
            for name in re.findall(r'\b(\w+)\s*\(', current):
                if name in self.functions and name not in seen:
                    seen.add(name)
                    parts.append(self.functions[name])
                    pending.append(self.functions[name])
        return "\n".join(parts)

    def resolve_string(self, arg):
        m = re.fullmatch(r'"((?:[^"\\]|\\.)*)"', arg)
        if m:
            return unescape(m.group(1))
        return self.strings.get(arg)

    def resolve_options(self, arg):
        m = OPTIONS_LITERAL.fullmatch(arg)
        if m:
            return (m.group(1) == "true", m.group(2) == "true", int(m.group(3)))
        return self.options.get(arg)


def route_literals(call_text):
    routes = []
    for m in STRING.finditer(call_text):
        if ROUTE_LITERAL.match(m.group(1)):
            routes.append(m.group(1))
    return routes


def inputs_read(text):
    """(query names, header names, reads body, forwards every query parameter)."""
    queries, headers = [], []

    def add(names, name):
        if name not in names:
            names.append(name)

    loops = {m.group(1): STRING.findall(m.group(2)) for m in LOOP_OVER_NAMES.finditer(text)}
    for kind, arg in re.findall(r'\bin\.(query|pathThenQuery|path|header)\(\s*("[^"]*"|\w+)\s*\)', text):
        names = [arg.strip('"')] if arg.startswith('"') else loops.get(arg, [])
        for name in names:
            if kind == "header":
                add(headers, name)
            elif kind in ("query", "pathThenQuery"):
                add(queries, ("?" if kind == "pathThenQuery" else "") + name)
    for name in re.findall(r'\breq\.header\(\s*"([^"]*)"\s*\)', text):
        add(headers, name)
    if re.search(r'\bin\.empresa\(\)', text):
        add(queries, "empresa")
    body = bool(re.search(r'\bin\.body\(\)|\breq\.bodyText\(\)', text))
    forwards_query = "in.request().query" in text or "req.query" in text
    return queries, headers, body, forwards_query


def query_names(route, queries):
    """The query names of one route: a path-then-query name is a query parameter
    only where the route has no path parameter of that name."""
    path_names = re.findall(r'/:(\w+)', route)
    names = []
    for name in queries:
        if name.startswith("?"):
            name = name[1:]
            if name in path_names:
                continue
        if name not in names:
            names.append(name)
    return names


def answer_kind(text, fixed):
    if fixed:
        return "fixed"
    if '"image/jpeg"' in text or '"image/png"' in text:
        return "image"
    if "StreamContent" in text:
        return "octet"
    return "json"


def route_error(controller, text):
    """The (prefix, options) a hand-written handler raises with, if it names them."""
    m = re.search(r'RaiseRouteError\(([^;]*)\);', text)
    if not m:
        return None, None
    args = split_arguments(m.group(1))
    return controller.resolve_string(args[0]), controller.resolve_options(args[2]) if len(args) > 2 else None


def entries_of_call(controller, name, args_text):
    args = split_arguments(args_text)
    if name == "router.add":
        method, path = controller.resolve_string(args[0]), controller.resolve_string(args[1])
        routes = ["%s %s" % (method, path)] if method and path else []
    else:
        routes = route_literals(args_text)
    if not routes:
        return []
    context = controller.with_helpers(name + "(" + args_text + ")")
    fixed = name == "FixedAnswer"
    if re.fullmatch(r'(Route|RouteJsonText)<[\w:]+>', name):
        prefix = controller.resolve_string(args[2])
        options = controller.resolve_options(args[3])
    elif fixed:
        prefix, options = "", None
    else:
        prefix, options = route_error(controller, context)
        if prefix is None:
            # A helper taking the prefix as its argument: the call's first text that is no route.
            texts = [unescape(s) for s in STRING.findall(args_text) if not ROUTE_LITERAL.match(unescape(s))]
            prefix = texts[0] if texts else ""
    if options is None and not fixed:
        options = (False, True, 400)
    if prefix is None:
        raise ValueError("%s: cannot resolve the error prefix of %s" % (controller.resource, routes))
    queries, headers, body, forwards = inputs_read(context)
    paged, with_prefix, status = options if options else (False, True, 0)
    return [{
        "resource": controller.resource, "route": route, "prefix": prefix if with_prefix else "",
        "status": status, "paged": paged, "queries": query_names(route, queries), "headers": headers, "body": body,
        "forwards": forwards, "answer": answer_kind(context, fixed),
    } for route in routes]


def entries_of(controller):
    body = controller.registry_body()
    entries, i = [], 0
    while True:
        m = CALL_START.search(body, i)
        if not m:
            break
        open_paren = m.end() - 1
        end = matching(body, open_paren, "(", ")")
        name = m.group(1)
        found = entries_of_call(controller, name, body[open_paren + 1:end - 1])
        entries.extend(found)
        i = end if found else m.end()
    return entries


def cpp_string(text):
    out = []
    for byte in text.encode("utf-8"):
        ch = chr(byte)
        if ch in '"\\':
            out.append("\\" + ch)
        elif 32 <= byte < 127:
            out.append(ch)
        else:
            out.append('\\%03o' % byte)
    return '"' + "".join(out) + '"'


def write(path, entries):
    lines = [
        "// Generated by scripts/routecatalog.py from src/Controllers/*.cpp. Do not edit.",
        '#include "Docs/RouteCatalog.h"',
        "",
        "namespace navro::docs {",
        "",
        "const RouteDescription kRouteCatalog[] = {",
    ]
    for e in entries:
        lines.append("    {%s, %s, %s, %d, %s, %s, %s, %s, %s, AnswerKind::k%s}," % (
            cpp_string(e["resource"]), cpp_string(e["route"]), cpp_string(e["prefix"]), e["status"],
            "true" if e["paged"] else "false", cpp_string(",".join(e["queries"])),
            cpp_string(",".join(e["headers"])), "true" if e["body"] else "false",
            "true" if e["forwards"] else "false", e["answer"].capitalize()))
    lines += ["};", "", "const std::size_t kRouteCatalogSize = %d;" % len(entries), "",
              "}  // namespace navro::docs", ""]
    text = "\n".join(lines)
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main(argv):
    if len(argv) < 3:
        sys.exit("usage: routecatalog.py OUTPUT.cpp CONTROLLER.cpp...")
    entries = []
    for path in sorted(argv[2:]):
        if os.path.basename(path) == "Handler.cpp":
            continue
        entries.extend(entries_of(Controller(path)))
    if not entries:
        sys.exit("routecatalog.py: no routes found")
    write(argv[1], entries)


if __name__ == "__main__":
    main(sys.argv)
