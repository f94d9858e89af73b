#!/usr/bin/env python3
"""Runs a command with its standard input a socket that carries a file's
bytes and then ends, as a parent that talks to its children over
sockets hands piped input over:

    socket_stdin.py FILE COMMAND [ARG...]

It ends with the command's status.
"""
import socket
import subprocess
import sys


def main():
    with open(sys.argv[1], "rb") as source:
        data = source.read()
    ours, theirs = socket.socketpair()
    child = subprocess.Popen(sys.argv[2:], stdin=theirs)
    theirs.close()
    ours.sendall(data)
    ours.shutdown(socket.SHUT_WR)
    status = child.wait()
    ours.close()
    sys.exit(status if status >= 0 else 128 - status)


if __name__ == "__main__":
    main()
