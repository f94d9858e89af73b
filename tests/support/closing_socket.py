#!/usr/bin/env python3
"""A unix socket that takes every connection and closes it at once, as a
server does that is not the one the client meant:

    closing_socket.py PATH

It prints a line once it listens, and serves until it is ended.
"""
import signal
import socket
import sys


def main():
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    listener.bind(sys.argv[1])
    listener.listen(16)
    print("listening", flush=True)
    while True:
        listener.accept()[0].close()


if __name__ == "__main__":
    main()
