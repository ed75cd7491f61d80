#!/usr/bin/env python3
"""Lists the program's messages (id and English text) found in the sources, and what each
language file lacks. Usage: scripts/messages.py [--missing] [--english]

--missing   for each Language/*.lng, the ids its [Messages] section lacks
--english   prints "Id=text" lines for English.lng, in the order of the sources
The test tests/localisation reads the sources the same way and fails on what this lists."""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CALL = re.compile(r'(?<![A-Za-z0-9_])(tr|translate|countedText)\s*\(')


def literal_args(text, start):
    """The arguments of the call whose "(" is at start: each the string its literals make, or None."""
    args, current, literal, depth, i = [], [], None, 0, start + 1
    only_literals = True
    while i < len(text):
        c = text[i]
        if c == '"':
            j, s = i + 1, []
            while text[j] != '"':
                if text[j] == '\\':
                    n = text[j + 1]
                    if n == 'n':
                        s.append('\n')
                    elif n == 't':
                        s.append('\t')
                    elif n == 'u':
                        s.append(chr(int(text[j + 2:j + 6], 16)))
                        j += 4
                    else:
                        s.append(n)
                    j += 2
                else:
                    s.append(text[j])
                    j += 1
            literal = (literal or '') + ''.join(s)
            i = j + 1
            continue
        if c == "'":
            i = text.index("'", i + 2 if text[i + 1] == '\\' else i + 1) + 1
            only_literals = False
            continue
        if c in '([{':
            depth += 1
            only_literals = False
        elif c in ')]}':
            if depth == 0:
                args.append(literal if only_literals else None)
                return args
            depth -= 1
        elif c == ',' and depth == 0:
            args.append(literal if only_literals else None)
            literal, only_literals = None, True
            i += 1
            continue
        elif not c.isspace():
            only_literals = False
        i += 1
    return args


def messages():
    """(id, text, where) for every call, in source order; id None where the call has none."""
    found = []
    for folder, _, files in sorted(os.walk(os.path.join(ROOT, 'src'))):
        for name in sorted(files):
            if not name.endswith(('.cpp', '.h')):
                continue
            path = os.path.join(folder, name)
            text = open(path, encoding='utf-8').read()
            for m in CALL.finditer(text):
                args = literal_args(text, m.end() - 1)
                literals = [a for a in args if a is not None]
                if not literals:
                    continue
                where = '%s:%d' % (os.path.relpath(path, ROOT), text.count('\n', 0, m.start()) + 1)
                strings = literals
                if m.group(1) == 'translate' or m.group(1) == 'countedText':
                    strings = strings[1:]  # the context
                if not strings:
                    continue  # a wrapper that passes its arguments on
                found.append((strings[1] if len(strings) > 1 else None, strings[0] if strings else None, where))
    return found


def escape(text):
    return text.replace('\\', '\\\\').replace('\n', '\\n')


def language_ids(path):
    ids, section = {}, None
    for line in open(path, encoding='utf-8', errors='replace').read().splitlines():
        if line.startswith('['):
            section = line.strip()[1:-1]
        elif section == 'Messages' and '=' in line:
            key, value = line.split('=', 1)
            ids[key.strip()] = value.strip()
    return ids


def main():
    found = messages()
    for message_id, text, where in found:
        if message_id is None:
            print('%s: no id for "%s"' % (where, text), file=sys.stderr)
    if '--english' in sys.argv:
        seen = set()
        for message_id, text, _ in found:
            if message_id and message_id not in seen:
                seen.add(message_id)
                print('%s=%s' % (message_id, escape(text)))
    if '--missing' in sys.argv:
        folder = os.path.join(ROOT, 'Language')
        for name in sorted(os.listdir(folder)):
            have = language_ids(os.path.join(folder, name))
            for message_id, text, _ in found:
                if message_id and message_id not in have:
                    print('%s: %s=%s' % (name, message_id, escape(text)))


main()
