#!/usr/bin/env python3
"""Writes what the screen shows as an xwd dump (32 bits a pixel), for xwd_boxes.py, without other modules.

  screen_grab.py <dump>

One GetImage of the root window through libxcb, so the picture holds the pixels the server shows. xwd itself
composes the screen from each window's own image and colour map, and under openbox it gave a dialog of the program
that stood whole over another of its windows as black, though the server showed it drawn.
"""
import ctypes
import struct
import sys


class Screen(ctypes.Structure):
    _fields_ = [("root", ctypes.c_uint32), ("default_colormap", ctypes.c_uint32), ("white_pixel", ctypes.c_uint32),
                ("black_pixel", ctypes.c_uint32), ("current_input_masks", ctypes.c_uint32),
                ("width", ctypes.c_uint16), ("height", ctypes.c_uint16)]


class ScreenIterator(ctypes.Structure):
    _fields_ = [("data", ctypes.POINTER(Screen)), ("rem", ctypes.c_int), ("index", ctypes.c_int)]


class Cookie(ctypes.Structure):
    _fields_ = [("sequence", ctypes.c_uint)]


class ImageReply(ctypes.Structure):
    _fields_ = [("response_type", ctypes.c_uint8), ("depth", ctypes.c_uint8), ("sequence", ctypes.c_uint16),
                ("length", ctypes.c_uint32), ("visual", ctypes.c_uint32)]


def grab():
    xcb = ctypes.CDLL("libxcb.so.1")
    libc = ctypes.CDLL(None)
    xcb.xcb_connect.restype = ctypes.c_void_p
    xcb.xcb_connect.argtypes = [ctypes.c_char_p, ctypes.c_void_p]
    xcb.xcb_connection_has_error.argtypes = [ctypes.c_void_p]
    xcb.xcb_get_setup.restype = ctypes.c_void_p
    xcb.xcb_get_setup.argtypes = [ctypes.c_void_p]
    xcb.xcb_setup_roots_iterator.restype = ScreenIterator
    xcb.xcb_setup_roots_iterator.argtypes = [ctypes.c_void_p]
    xcb.xcb_get_image.restype = Cookie
    xcb.xcb_get_image.argtypes = [ctypes.c_void_p, ctypes.c_uint8, ctypes.c_uint32, ctypes.c_int16, ctypes.c_int16,
                                  ctypes.c_uint16, ctypes.c_uint16, ctypes.c_uint32]
    xcb.xcb_get_image_reply.restype = ctypes.POINTER(ImageReply)
    xcb.xcb_get_image_reply.argtypes = [ctypes.c_void_p, Cookie, ctypes.c_void_p]
    xcb.xcb_get_image_data.restype = ctypes.c_void_p
    xcb.xcb_get_image_data.argtypes = [ctypes.POINTER(ImageReply)]
    xcb.xcb_get_image_data_length.argtypes = [ctypes.POINTER(ImageReply)]
    xcb.xcb_disconnect.argtypes = [ctypes.c_void_p]
    libc.free.argtypes = [ctypes.c_void_p]

    connection = xcb.xcb_connect(None, None)
    if not connection or xcb.xcb_connection_has_error(connection):
        sys.exit("screen_grab: no display")
    screen = xcb.xcb_setup_roots_iterator(xcb.xcb_get_setup(connection)).data.contents
    width, height = screen.width, screen.height
    reply = xcb.xcb_get_image_reply(
        connection, xcb.xcb_get_image(connection, 2, screen.root, 0, 0, width, height, 0xFFFFFFFF), None)
    if not reply:
        sys.exit("screen_grab: the server gave no picture")
    size = xcb.xcb_get_image_data_length(reply)
    if reply.contents.depth != 24 or size != width * height * 4:
        sys.exit(f"screen_grab: a depth of {reply.contents.depth} and {size} bytes are not 32-bit TrueColor")
    data = bytearray(ctypes.string_at(xcb.xcb_get_image_data(reply), size))
    # The pad byte above the 24 bits of colour is not part of the colour: xwd_boxes.py matches whole pixels.
    data[3::4] = bytes(width * height)
    libc.free(reply)
    xcb.xcb_disconnect(connection)
    return width, height, bytes(data)


def main():
    width, height, data = grab()
    name = b"screen\0"
    # The header of an xwd dump, version 7: ZPixmap, 24 bits deep in 32-bit pixels, least significant byte first.
    header = struct.pack(">25I", 100 + len(name), 7, 2, 24, width, height, 0, 0, 32, 0, 32, 32, width * 4, 4,
                         0xFF0000, 0xFF00, 0xFF, 8, 256, 0, width, height, 0, 0, 0)
    with open(sys.argv[1], "wb") as out:
        out.write(header + name + data)


if __name__ == "__main__":
    main()
