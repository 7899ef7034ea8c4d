#!/usr/bin/env python3
"""Doxygen's input filter for the installed headers: their comments, as
written, become Doxygen's. A // comment directly above a declaration at
namespace or class level documents it; one above a run of one-line
declarations documents each of them (a member group); a // comment after a
declaration on its line documents that declaration. Comments inside function
bodies stay plain. The headers are this project's own: // comments, one
declaration a statement."""
import re
import sys

SCOPE = re.compile(r'^\s*(template\s*<.*>\s*)?(class|struct|union|enum|namespace|extern\s+"C")\b')


def code_of(line):
    """The line without its // comment, strings left as they are (the headers
    keep no // inside a string or character literal)."""
    at = line.find('//')
    return line if at < 0 else line[:at]


def main(path):
    with open(path, encoding='utf-8') as f:
        lines = f.read().split('\n')
    # A documented file: Doxygen shows, and asks comments of, its free functions.
    out = ['/// @file']
    # One entry per open brace: whether it opens a scope of declarations.
    braces = []
    pending_scope = False
    i = 0
    while i < len(lines):
        line = lines[i]
        stripped = line.strip()
        at_declarations = all(braces)
        if stripped.startswith('//') and at_declarations:
            block = []
            while i < len(lines) and lines[i].strip().startswith('//'):
                block.append(lines[i])
                i += 1
            indent = line[: len(line) - len(line.lstrip())]
            # The one-line declarations right below it, at its indentation.
            run = 0
            while i + run < len(lines):
                below = lines[i + run]
                if not below.startswith(indent) or below[len(indent):][:1].isspace():
                    break
                code = code_of(below).strip()
                # A declaration, or a definition whose body closes on its line.
                whole = code.endswith(';') or (code.endswith('}') and code.count('{') == code.count('}') > 0)
                if not whole or code.startswith(('#', '}')):
                    break
                run += 1
            documented = i < len(lines) and lines[i].strip() != ''
            converted = [re.sub(r'^(\s*)//', r'\1///', b, count=1) for b in block] if documented else block
            if run >= 2:
                out.append(indent + '///@{')
                out.extend(converted)
                out.extend(trailing(l) for l in lines[i : i + run])
                out.append(indent + '///@}')
                i += run
            else:
                out.extend(converted)
            continue
        code = code_of(line)
        if at_declarations and code.strip() and line[len(code):].startswith('//'):
            line = code + '///<' + line[len(code) + 2 :]
        out.append(line)
        if SCOPE.match(code):
            pending_scope = True
        for c in code:
            if c == '{':
                braces.append(pending_scope)
                pending_scope = False
            elif c == '}' and braces:
                braces.pop()
        if code.strip().endswith(';'):
            pending_scope = False
        i += 1
    sys.stdout.write('\n'.join(out))


def trailing(line):
    code = code_of(line)
    if code.strip() and line[len(code):].startswith('//'):
        return code + '///<' + line[len(code) + 2 :]
    return line


if __name__ == '__main__':
    main(sys.argv[1])
