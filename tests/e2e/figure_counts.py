#!/usr/bin/env python3
"""What an exported figure should hold, worked out from the catalogues and
the MS3D files themselves (a reader of its own, not the program's).

  figure_counts.py figure DATA BODY      prints a saved figure: body BODY and,
                                         of every part, entry (BODY + category) % count
  figure_counts.py expect DATA FIGURE    prints the counts `assimp info -r`
                                         should report for its export, and the
                                         animation's key count
"""
import os
import struct
import sys

CATEGORIES = [  # key, catalogue, section, folder, paired
    ("character", "characters.ini", "character", "characters", False),
    ("eyes", "eyes.ini", "eyes", "eyes", True),
    ("ears", "ears.ini", "ears", "ears", True),
    ("nose", "noses.ini", "nose", "noses", False),
    ("mouth", "mouths.ini", "mouth", "mouths", False),
    ("eyebrows", "eyebrows.ini", "eyebrows", "eyebrows", True),
    ("moustache", "moustaches.ini", "moustache", "moustaches", False),
    ("feet", "feet.ini", "feet", "feet", True),
    ("hat", "hats.ini", "hat", "hats", False),
]


def read_ini(path):
    sections, current = {}, None
    with open(path, encoding="latin-1") as f:
        for line in f:
            line = line.strip()
            if not line or line[0] in "#;":
                continue
            if line.startswith("["):
                current = sections.setdefault(line.strip("[]"), {})
            elif "=" in line and current is not None:
                key, value = line.split("=", 1)
                current[key.strip()] = value.strip()
    return sections


def resolve(folder, name):
    """A file name matched without regard to case, as the program's path helper does."""
    path = folder
    for part in name.replace("\\", "/").split("/"):
        exact = os.path.join(path, part)
        if os.path.exists(exact):
            path = exact
            continue
        found = [e for e in os.listdir(path) if e.lower() == part.lower()] if os.path.isdir(path) else []
        if not found:
            return None
        path = os.path.join(path, found[0])
    return path


class Ms3d:
    def __init__(self, path):
        data = open(path, "rb").read()
        self.at = 14
        self.data = data
        nv = self.u("<H")
        self.bones = []
        for _ in range(nv):
            _, _, _, _, bone, _ = struct.unpack_from("<BfffbB", data, self.at)
            self.bones.append(bone)
            self.at += 15
        nt = self.u("<H")
        self.triangles = []
        for _ in range(nt):
            fields = struct.unpack_from("<H3H9f3f3fBB", data, self.at)
            self.triangles.append((fields[1:4], fields[4:13], fields[13:16], fields[16:19]))
            self.at += 70
        ng = self.u("<H")
        self.groups = []
        for _ in range(ng):
            self.at += 33
            n = self.u("<H")
            tris = struct.unpack_from("<%dH" % n, data, self.at)
            self.at += 2 * n
            self.groups.append((tris, self.u("<b")))
        nm = self.u("<H")
        self.textures = []
        for _ in range(nm):
            texture = data[self.at + 105:self.at + 233].split(b"\0")[0].decode("latin-1")
            self.textures.append(texture)
            self.at += 361
        self.rate, _, self.frames = struct.unpack_from("<ffi", data, self.at)
        self.at += 12
        self.joints = self.u("<H")
        self.keys = 0
        for _ in range(self.joints):
            self.at += 1 + 32 + 32 + 24
            rotations, positions = struct.unpack_from("<HH", data, self.at)
            self.at += 4 + 16 * (rotations + positions)
            self.keys += rotations + positions

    def u(self, fmt):
        value = struct.unpack_from(fmt, self.data, self.at)[0]
        self.at += struct.calcsize(fmt)
        return value


def entry_models(sections, section, paired):
    entry = sections[section]
    if paired:
        return [entry["LeftModel"], entry["RightModel"]]
    return [entry["model"]]


def write_figure(data, body):
    print("[figure]\nname = Figure %d\ndate = 2026-12-21 14:30:05" % body)
    for c, (key, ini, section, _, paired) in enumerate(CATEGORIES):
        sections = read_ini(os.path.join(data, ini))
        count = int(sections["info"]["count"])
        entry = sections["%s%d" % (section, (body + c) % count if c else body)]
        print("%s = %s" % (key, entry["LeftModel"] if paired else entry["model"]))
        print("%s_name = %s" % (key, entry.get("name", "")))


def expect(data, figure_path):
    figure = read_ini(figure_path)["figure"]
    meshes = vertices = faces = materials = bones = 0
    textures = set()
    animations, keys = 0, 0
    for c, (key, ini, section, folder, paired) in enumerate(CATEGORIES):
        model = figure.get(key, "")
        if not model:
            continue
        sections = read_ini(os.path.join(data, ini))
        name = figure.get(key + "_name", "")
        entries = [s for s in sections if s.startswith(section) and s[len(section):].isdigit()]
        chosen = [s for s in entries if (sections[s].get("LeftModel") if paired else sections[s].get("model")) == model
                  and sections[s].get("name", "") == name][0]
        for file in entry_models(sections, chosen, paired):
            path = resolve(os.path.join(data, folder), file)
            m = Ms3d(path)
            used = [g for g in m.groups if g[0]]
            meshes += len(used)
            for tris, _ in used:
                faces += len(tris)
                corners = set()
                for t in tris:
                    indices, normals, s, tt = m.triangles[t]
                    for k in range(3):
                        corners.add((indices[k], normals[3 * k:3 * k + 3], s[k], tt[k]))
                vertices += len(corners)
            plain = any(g[1] < 0 or g[1] >= len(m.textures) for g in used)
            materials += len(m.textures) + (1 if plain else 0)
            for texture in m.textures:
                if texture:
                    found = resolve(os.path.dirname(path), texture)
                    if found:  # pictures that are alike are embedded once
                        textures.add(open(found, "rb").read())
            if c == 0 and m.joints and m.frames > 0:
                unskinned = any(b < 0 or b >= m.joints for b in m.bones)
                bones = (m.joints + (1 if unskinned else 0)) * len(used)
                if m.keys:
                    animations, keys = 1, m.frames + 1
    print("Meshes: %d" % meshes)
    print("Animations: %d" % animations)
    print("Textures (embed.): %d" % len(textures))
    print("Materials: %d" % (materials + 1))  # assimp adds a default material of its own
    print("Vertices: %d" % vertices)
    print("Faces: %d" % faces)
    print("Bones: %d" % bones)
    print("Keys: %d" % keys)


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "figure":
        write_figure(sys.argv[2], int(sys.argv[3]))
    elif len(sys.argv) == 4 and sys.argv[1] == "expect":
        expect(sys.argv[2], sys.argv[3])
    else:
        sys.exit(__doc__)
