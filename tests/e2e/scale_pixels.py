#!/usr/bin/env python3
# Pixel checks of a screenshot for the interface-scale test, read through
# ImageMagick as raw RGB.
#   titlebars FILE            each window's title bar (the toolkit's opaque
#                             (3, 3, 255)), top first: "x y width height"
#   blocks FILE X Y W H       aligned 2x2 blocks in the rectangle that are not
#                             of one colour (0: drawn at twice its size, pixel-exact)
#   pixel FILE X Y            "r g b"
import subprocess
import sys


def load(path):
    size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True, check=True)
    w, h = (int(v) for v in size.stdout.split())
    raw = subprocess.run(["convert", path, "-alpha", "off", "-depth", "8", "rgb:-"], capture_output=True,
                         check=True).stdout
    return w, h, raw


def at(image, x, y):
    w, _, raw = image
    i = (y * w + x) * 3
    return raw[i], raw[i + 1], raw[i + 2]


def titlebars(image):
    w, h, _ = image
    blue = (3, 3, 255)
    bars = []
    for y in range(h):
        x = 0
        while x < w:
            if at(image, x, y) == blue and not any(
                    bx <= x < bx + bw and by <= y < by + bh for bx, by, bw, bh in bars):
                right = x
                while right + 1 < w and at(image, right + 1, y) == blue:
                    right += 1
                bottom = y
                while bottom + 1 < h and at(image, x, bottom + 1) == blue:
                    bottom += 1
                # A bar is wide: a lone blue pixel or a thin run is something else.
                if right - x >= 40 and bottom - y >= 5:
                    bars.append((x, y, right - x + 1, bottom - y + 1))
                x = right + 1
            else:
                x += 1
    return bars


def blocks(image, x0, y0, bw, bh):
    odd = 0
    for y in range(y0 - y0 % 2, y0 + bh - 1, 2):
        for x in range(x0 - x0 % 2, x0 + bw - 1, 2):
            p = at(image, x, y)
            if at(image, x + 1, y) != p or at(image, x, y + 1) != p or at(image, x + 1, y + 1) != p:
                odd += 1
    return odd


def main():
    command, path = sys.argv[1], sys.argv[2]
    image = load(path)
    if command == "titlebars":
        for bar in titlebars(image):
            print(*bar)
    elif command == "blocks":
        print(blocks(image, *(int(v) for v in sys.argv[3:7])))
    elif command == "pixel":
        print(*at(image, int(sys.argv[3]), int(sys.argv[4])))
    else:
        sys.exit("unknown command " + command)


if __name__ == "__main__":
    main()
