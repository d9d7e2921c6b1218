"""Writes vesk/_help.py: the help text of every plug-in, from its NAME.m.

    python3 make_help.py OUTPUT NAME.m...

A help file holds only comment lines; the text is those lines without the
leading "%" (and one blank after it).
"""
import os
import sys


def help_text(path):
    lines = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line.startswith("%"):
                break
            line = line[1:]
            lines.append(line[1:] if line.startswith(" ") else line)
    return "\n".join(lines).strip("\n")


def main(output, sources):
    texts = {os.path.splitext(os.path.basename(s))[0]: help_text(s) for s in sorted(sources)}
    body = "".join(f"    {name!r}: {text!r},\n" for name, text in texts.items())
    content = f"# Written by make_help.py from plugins/*.m at build time.\nHELP = {{\n{body}}}\n"
    if os.path.exists(output):
        with open(output, encoding="utf-8") as f:
            if f.read() == content:
                return
    with open(output, "w", encoding="utf-8") as f:
        f.write(content)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2:])
