#!/usr/bin/env python3
"""Dependencies point down the layers: base < platform < engine < ui < programs.

Fails, naming file and line, on
  - an #include "..." of a file in a higher layer,
  - an #include <Q...> in base/ of a header that is not QtCore's,
  - a base/ library that links anything but Qt6::Core and other base/ libraries,
  - a library whose CMake links name a library of a higher layer.
Usage: check_layers.py SOURCE_DIR QTCORE_INCLUDE_DIR
"""
import os
import re
import sys

LAYERS = ["base", "platform", "engine", "ui", "programs"]
RANK = {name: i for i, name in enumerate(LAYERS)}
SOURCE_SUFFIXES = (".cpp", ".h", ".inc")
QUOTED_INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
ANGLE_QT_INCLUDE = re.compile(r"^\s*#\s*include\s+<(Q[A-Za-z0-9_/]*)>")
ADD_LIBRARY = re.compile(r"add_library\(\s*([A-Za-z0-9_.-]+)")
LINK_LIBRARIES = re.compile(r"target_link_libraries\(\s*([A-Za-z0-9_.-]+)([^)]*)\)", re.S)


def layer_of(relative_path):
    return RANK.get(relative_path.split("/", 1)[0])


def source_files(root):
    for layer in LAYERS:
        for folder, _, names in os.walk(os.path.join(root, layer)):
            for name in sorted(names):
                yield os.path.relpath(os.path.join(folder, name), root)


def include_faults(root, qtcore_dir):
    faults = []
    for path in source_files(root):
        if not path.endswith(SOURCE_SUFFIXES):
            continue
        own = layer_of(path)
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as text:
            for number, line in enumerate(text, 1):
                quoted = QUOTED_INCLUDE.match(line)
                if quoted:
                    target = layer_of(quoted.group(1))
                    if target is not None and target > own:
                        faults.append(f"{path}:{number}: includes {quoted.group(1)} from the higher layer "
                                      f"{LAYERS[target]}/")
                    continue
                angle = ANGLE_QT_INCLUDE.match(line)
                if angle and own == RANK["base"]:
                    header = angle.group(1)
                    if header.startswith("QtCore/"):
                        header = header[len("QtCore/"):]
                    if not os.path.exists(os.path.join(qtcore_dir, header)):
                        faults.append(f"{path}:{number}: base/ includes <{angle.group(1)}>, which is not QtCore")
    return faults


def cmake_files(root):
    for layer in LAYERS:
        for folder, _, names in os.walk(os.path.join(root, layer)):
            if "CMakeLists.txt" in names:
                yield os.path.relpath(os.path.join(folder, "CMakeLists.txt"), root)


def link_faults(root):
    library_layer = {}
    links = []
    for path in cmake_files(root):
        with open(os.path.join(root, path), encoding="utf-8") as text:
            body = re.sub(r"#[^\n]*", "", text.read())
        for match in ADD_LIBRARY.finditer(body):
            library_layer[match.group(1)] = layer_of(path)
        for match in LINK_LIBRARIES.finditer(body):
            line = body.count("\n", 0, match.start()) + 1
            names = [n for n in match.group(2).split() if n not in ("PUBLIC", "PRIVATE", "INTERFACE")]
            links.append((path, line, match.group(1), names))
    faults = []
    for path, line, target, names in links:
        own = library_layer.get(target, layer_of(path))
        for name in names:
            if own == RANK["base"] and name.startswith("Qt6::") and name != "Qt6::Core":
                faults.append(f"{path}:{line}: the base/ library {target} links {name}; base/ links QtCore only")
            elif own == RANK["base"] and not name.startswith("Qt6::") and library_layer.get(name) != RANK["base"]:
                faults.append(f"{path}:{line}: the base/ library {target} links {name}; base/ links QtCore only")
            elif name in library_layer and library_layer[name] > own:
                faults.append(f"{path}:{line}: {target} links {name} from the higher layer "
                              f"{LAYERS[library_layer[name]]}/")
    return faults


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    root, qtcore_dir = sys.argv[1], sys.argv[2]
    if not os.path.isfile(os.path.join(qtcore_dir, "QString")):
        print(f"{qtcore_dir} is not QtCore's include folder (no QString there)")
        return 2
    faults = include_faults(root, qtcore_dir) + link_faults(root)
    for fault in faults:
        print(fault)
    print(f"{len(faults)} layering faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
