#!/usr/bin/env python3
"""Opens a window of a chosen kind on $DISPLAY for the depth tests, prints its
id in hex, and keeps it until the process is ended.

usage: depth_window.py CLASS DEPTH WIDTHxHEIGHT
       depth_window.py grab WIDTHxHEIGHT+X+Y   (prints the pixel values of a
       part of the root window as a checksum and a count of distinct values;
       for screens wider than the picture tools take)
CLASS: StaticGray, GrayScale, StaticColor, PseudoColor, TrueColor,
DirectColor (a window of that visual, with a colormap of its own) or
InputOnly (a window that takes input only). Exits 3 when the server offers
no such visual.
"""
import ctypes
import hashlib
import ctypes.util
import signal
import sys
import time

CLASSES = {"StaticGray": 0, "GrayScale": 1, "StaticColor": 2, "PseudoColor": 3, "TrueColor": 4,
           "DirectColor": 5}


class XVisualInfo(ctypes.Structure):
    _fields_ = [("visual", ctypes.c_void_p), ("visualid", ctypes.c_ulong), ("screen", ctypes.c_int),
                ("depth", ctypes.c_int), ("c_class", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong), ("colormap_size", ctypes.c_int),
                ("bits_per_rgb", ctypes.c_int)]


class XSetWindowAttributes(ctypes.Structure):
    _fields_ = [("background_pixmap", ctypes.c_ulong), ("background_pixel", ctypes.c_ulong),
                ("border_pixmap", ctypes.c_ulong), ("border_pixel", ctypes.c_ulong), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int), ("event_mask", ctypes.c_long),
                ("do_not_propagate_mask", ctypes.c_long), ("override_redirect", ctypes.c_int),
                ("colormap", ctypes.c_ulong), ("cursor", ctypes.c_ulong)]


def grab(x, display, root, geometry):
    size, left, top = geometry.split("+")
    width, height = (int(v) for v in size.split("x"))
    x.XGetImage.restype = ctypes.c_void_p
    x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                            ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x.XGetPixel.restype = ctypes.c_ulong
    x.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
    image = x.XGetImage(display, root, int(left), int(top), width, height, 0xFFFFFFFF, 2)  # ZPixmap
    if not image:
        return 1
    values = [x.XGetPixel(image, i, j) for j in range(height) for i in range(width)]
    digest = hashlib.md5(",".join(map(str, values)).encode()).hexdigest()
    print(digest, len(set(values)))
    return 0


def main():
    x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultScreen.argtypes = [ctypes.c_void_p]
    x.XRootWindow.restype = ctypes.c_ulong
    x.XRootWindow.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XMatchVisualInfo.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                   ctypes.POINTER(XVisualInfo)]
    x.XCreateColormap.restype = ctypes.c_ulong
    x.XCreateColormap.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p, ctypes.c_int]
    x.XCreateWindow.restype = ctypes.c_ulong
    x.XCreateWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                ctypes.c_uint, ctypes.c_uint, ctypes.c_int, ctypes.c_uint, ctypes.c_void_p,
                                ctypes.c_ulong, ctypes.POINTER(XSetWindowAttributes)]
    x.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]

    display = x.XOpenDisplay(None)
    if not display:
        print("depth_window: no display", file=sys.stderr)
        return 1
    screen = x.XDefaultScreen(display)
    root = x.XRootWindow(display, screen)
    if sys.argv[1] == "grab":
        return grab(x, display, root, sys.argv[2])
    kind, depth = sys.argv[1], int(sys.argv[2])
    width, height = (int(v) for v in sys.argv[3].split("x"))
    attributes = XSetWindowAttributes()
    if kind == "InputOnly":
        # Class 2 is InputOnly; depth and visual come from the parent.
        window = x.XCreateWindow(display, root, 0, 0, width, height, 0, 0, 2, None, 0, ctypes.byref(attributes))
    else:
        info = XVisualInfo()
        if not x.XMatchVisualInfo(display, screen, depth, CLASSES[kind], ctypes.byref(info)):
            print(f"depth_window: no {kind} visual of depth {depth}", file=sys.stderr)
            return 3
        attributes.colormap = x.XCreateColormap(display, root, info.visual, 0)  # AllocNone
        mask = (1 << 13) | (1 << 3) | (1 << 1)  # CWColormap, CWBorderPixel, CWBackPixel
        window = x.XCreateWindow(display, root, 0, 0, width, height, 0, depth, 1, info.visual, mask,
                                 ctypes.byref(attributes))
    x.XMapWindow(display, window)
    x.XSync(display, 0)
    print(f"0x{window:x}", flush=True)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    while True:
        time.sleep(3600)


if __name__ == "__main__":
    sys.exit(main())
