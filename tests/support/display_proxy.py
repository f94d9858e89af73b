#!/usr/bin/env python3
"""An X display in front of a real X server, which passes a client's
connection through to it or closes it as soon as it comes:

    display_proxy.py first-only SERVER_SOCKET
        the first client is passed through, every later one is closed,
        as by a server that went away in between;
    display_proxy.py resetting SERVER_SOCKET
        a server that resets whenever its last client leaves: the first
        client to come after that is closed by the reset, and the ones
        after it are served again.

It takes the first free display number from 600 on, prints it on a line
of its own, and serves until it is ended.
"""
import os
import selectors
import signal
import socket
import sys

SOCKETS = "/tmp/.X11-unix"


def listen_on_free_display():
    """The display number taken and its listening sockets (the abstract
    name first, as clients try it first), with the files a server keeps:
    its lock file and its socket."""
    os.makedirs(SOCKETS, mode=0o1777, exist_ok=True)
    for number in range(600, 1000):
        lock = f"/tmp/.X{number}-lock"
        try:
            fd = os.open(lock, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o444)
        except FileExistsError:
            continue
        os.write(fd, f"{os.getpid():10d}\n".encode())
        os.close(fd)
        listeners = []
        try:
            for name in ("\0" + f"{SOCKETS}/X{number}", f"{SOCKETS}/X{number}"):
                listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                listeners.append(listener)
                listener.bind(name)
                listener.listen(16)
        except OSError:
            for listener in listeners:
                listener.close()
            os.unlink(lock)
            continue
        return number, listeners, [lock, f"{SOCKETS}/X{number}"]
    sys.exit("no free display number")


def relay(source, destination):
    """Passes on what has come, with the descriptors that came with it
    (a client hands the server shared memory that way); false at the
    end."""
    data, fds, _, _ = socket.recv_fds(source, 65536, 16)
    if not data:
        return False
    sent = socket.send_fds(destination, [data], fds) if fds else 0
    destination.sendall(data[sent:])
    for fd in fds:
        os.close(fd)
    return True


class Gate:
    """Which clients are let through."""

    def __init__(self, mode):
        self.mode = mode
        self.seen = 0
        self.open = 0
        self.reset_pending = False

    def admits(self):
        self.seen += 1
        if self.mode == "first-only":
            return self.seen == 1
        if self.reset_pending:
            self.reset_pending = False
            return False
        return True

    def opened(self):
        self.open += 1

    def closed(self):
        self.open -= 1
        self.reset_pending = self.open == 0


def main():
    mode, server_socket = sys.argv[1], sys.argv[2]
    if mode not in ("first-only", "resetting"):
        sys.exit(f"unknown mode {mode}")
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    number, listeners, files = listen_on_free_display()
    gate = Gate(mode)
    selector = selectors.DefaultSelector()
    for listener in listeners:
        selector.register(listener, selectors.EVENT_READ)
    print(number, flush=True)
    peers = {}
    try:
        while True:
            for key, _ in selector.select():
                end = key.fileobj
                if end in listeners:
                    client, _ = end.accept()
                    if not gate.admits():
                        client.close()
                        continue
                    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                    server.connect(server_socket)
                    peers[client], peers[server] = server, client
                    selector.register(client, selectors.EVENT_READ)
                    selector.register(server, selectors.EVENT_READ)
                    gate.opened()
                    continue
                if end not in peers:
                    continue  # closed with its peer in this round
                other = peers[end]
                try:
                    if relay(end, other):
                        continue
                except OSError:
                    pass
                for closing in (end, other):
                    selector.unregister(closing)
                    del peers[closing]
                    closing.close()
                gate.closed()
    finally:
        for path in files:
            os.unlink(path)


if __name__ == "__main__":
    main()
