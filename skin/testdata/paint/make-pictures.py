#!/usr/bin/env python3
# Writes the pictures of the painting tests (run once; the PNG files are
# committed). Each picture is written as a PAM file and turned into PNG by
# ImageMagick, so that none of our own encoders makes the test input.
import os
import subprocess


def write(name, width, height, pixel, alpha=False):
    """pixel(x, y) -> (r, g, b) or (r, g, b, a)."""
    pam = name + ".pam"
    with open(pam, "wb") as f:
        depth = 4 if alpha else 3
        f.write(b"P7\nWIDTH %d\nHEIGHT %d\nDEPTH %d\nMAXVAL 255\nTUPLTYPE %s\nENDHDR\n" %
                (width, height, depth, b"RGB_ALPHA" if alpha else b"RGB"))
        for y in range(height):
            for x in range(width):
                f.write(bytes(pixel(x, y)[:depth]))
    subprocess.run(["/usr/bin/convert", pam, "-strip", "png32:" + name + ".png" if alpha else "png24:" + name + ".png"],
                   check=True)
    os.remove(pam)


# 30 x 30, nine 10 x 10 cells of their own colour, each shaded across and
# down so that stretching and slicing show in every pixel.
CELLS = [[(150, 30, 30), (30, 150, 30), (30, 30, 150)],
         [(150, 150, 30), (110, 60, 20), (30, 150, 150)],
         [(160, 110, 40), (90, 90, 90), (20, 110, 60)]]


def slices(x, y):
    base = CELLS[y // 10][x // 10]
    d = (x % 10) * 7 + (y % 10) * 3
    return tuple(min(255, c + d) for c in base)


write("slices", 30, 30, slices)

# 54 x 15: three frames of 18 x 15 side by side.
FRAMES = [(170, 30, 30), (30, 150, 30), (30, 30, 170)]
write("strip", 54, 15, lambda x, y: tuple(min(255, c + (x % 18) * 4 + y * 2) for c in FRAMES[x // 18]))


# 40 x 30 with a three-pixel magenta border (the second row just inside the
# tolerance), a few almost-magenta pixels that stay in the shape, and a
# magenta hole in the middle.
def shape(x, y):
    if (x, y) == (10, 0):
        return (255, 17, 255)
    if (x, y) == (20, 0):
        return (254, 0, 255)
    if (x, y) == (30, 0):
        return (255, 0, 254)
    if y == 1:
        return (255, 16, 255)
    if x < 3 or y < 3 or x >= 37 or y >= 27:
        return (255, 0, 255)
    if 20 <= x < 24 and 12 <= y < 16:
        return (255, 0, 255)
    return (20, 140, 160)


write("shape", 40, 30, shape)

# 30 x 30 frame whose four corners are cut by three magenta pixels each; a
# magenta pixel on the top edge and one in the middle stay in the window's
# shape (only the corners keep the picture's outline).
CUT = {(0, 0), (1, 0), (0, 1), (29, 0), (28, 0), (29, 1), (0, 29), (0, 28), (1, 29), (29, 29), (28, 29), (29, 28),
       (15, 0), (15, 15)}
write("corners", 30, 30, lambda x, y: (255, 0, 255) if (x, y) in CUT else (150, 150, 150))

# 30 x 30 with alpha: the left half opaque red, the right half blue at half
# opacity.
write("alpha", 30, 30, lambda x, y: (200, 0, 0, 255) if x < 15 else (0, 0, 200, 128), alpha=True)
