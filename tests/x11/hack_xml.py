#!/usr/bin/env python3
"""Reads an XScreenSaver hack description as the settings dialog does.

  hack_xml.py check FILE          the conventions of the peer hacks' files; prints the problems
  hack_xml.py controls FILE       one line per control: slider|spinbutton ID LOW HIGH DEFAULT ARG / boolean ID SET UNSET
  hack_xml.py labels FILE         one line per slider: ID|LOW-LABEL|HIGH-LABEL|CONVERT (the words at its left and right ends)
  hack_xml.py command FILE ID=VALUE|ID@left|ID@right...
                                  the command line the dialog makes with those values, or with a slider
                                  moved to its left or right end (others at their defaults)
"""
import re
import shlex
import sys
import xml.etree.ElementTree as ET


def controls(root):
    for element in root.iter():
        if element.tag in ("number", "boolean"):
            yield element


def check(root):
    problems = []
    if root.tag != "screensaver" or not root.get("name") or not root.get("_label"):
        problems.append("the root element is not <screensaver name=... _label=...>")
    command = root.find("command")
    if command is None or not command.get("arg"):
        problems.append("no <command arg=...>")
    for c in controls(root):
        where = f"{c.tag} {c.get('id')}"
        if not c.get("id") or not c.get("_label"):
            problems.append(f"{where}: no id or _label")
        if c.tag == "number":
            if c.get("type") not in ("slider", "spinbutton"):
                problems.append(f"{where}: neither a slider nor a spin button")
            wanted = ["low", "high", "default", "arg"]
            if c.get("type") == "slider":
                wanted += ["_low-label", "_high-label"]
            for attribute in wanted:
                if not c.get(attribute):
                    problems.append(f"{where}: no {attribute}")
            if "%" not in (c.get("arg") or ""):
                problems.append(f"{where}: the arg has no %")
            try:
                low, high, default = (int(c.get(a)) for a in ("low", "high", "default"))
                if not low <= default <= high:
                    problems.append(f"{where}: the default lies outside low..high")
            except (TypeError, ValueError):
                problems.append(f"{where}: low, high or default is not a whole number")
            if c.get("convert") not in (None, "invert"):
                problems.append(f"{where}: convert is neither absent nor invert")
        elif not (c.get("arg-set") or c.get("arg-unset")):
            problems.append(f"{where}: neither arg-set nor arg-unset")
    fps = [c for c in controls(root) if c.get("id") == "showfps"]
    if len(fps) != 1 or fps[0].tag != "boolean" or fps[0].get("arg-set") != "--fps" \
            or fps[0].get("_label") != "Show frame rate":
        problems.append("no 'Show frame rate' box giving --fps")
    if root.find("xscreensaver-updater") is None:
        problems.append("no <xscreensaver-updater />")
    description = root.find("_description")
    text = (description.text or "").strip() if description is not None else ""
    if not text:
        problems.append("no _description")
    elif not re.search(r"^Written by .+; \d{4}\.$", text.splitlines()[-1].strip()):
        problems.append("the description does not end with 'Written by NAME; YEAR.'")
    return problems


def slider_end(c, end):
    """The value a slider gives at its left or right end: with convert="invert"
    the dialog shows the range the other way round, high at the left."""
    low, high = c.get("low"), c.get("high")
    left, right = (high, low) if c.get("convert") == "invert" else (low, high)
    return left if end == "left" else right


def command_line(root, values):
    words = shlex.split(root.find("command").get("arg"))
    for c in controls(root):
        if c.tag == "number":
            value = values.get(c.get("id"), c.get("default"))
            if value in ("@left", "@right"):
                value = slider_end(c, value[1:])
            if value != c.get("default"):  # the dialog leaves defaults out
                words += [w.replace("%", value) for w in shlex.split(c.get("arg"))]
        else:
            on = values.get(c.get("id"), "on" if c.get("arg-unset") else "off") == "on"
            if on and c.get("arg-set"):
                words += shlex.split(c.get("arg-set"))
            if not on and c.get("arg-unset"):
                words += shlex.split(c.get("arg-unset"))
    return words


def main():
    mode, path = sys.argv[1], sys.argv[2]
    root = ET.parse(path).getroot()
    if mode == "check":
        for problem in check(root):
            print(problem)
    elif mode == "controls":
        for c in controls(root):
            if c.tag == "number":
                print(c.get("type"), c.get("id"), c.get("low"), c.get("high"), c.get("default"), c.get("arg"))
            else:
                print("boolean", c.get("id"), c.get("arg-set") or "-", c.get("arg-unset") or "-")
    elif mode == "labels":
        for c in controls(root):
            if c.get("type") == "slider":
                print("|".join([c.get("id"), c.get("_low-label"), c.get("_high-label"), c.get("convert") or "-"]))
    elif mode == "command":
        values = dict(v.replace("@", "=@", 1).split("=", 1) if "=" not in v else v.split("=", 1)
                      for v in sys.argv[3:])
        print(" ".join(shlex.quote(w) for w in command_line(root, values)))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
