#!/usr/bin/python3
"""The service's FTP host on loopback: the client's upload queue sends files into ROOT/web/.

    /usr/bin/python3 ftp_server.py --root DIR [--host 127.0.0.1] [--port 0] [--drop-after BYTES]

Prints one line "listening on HOST:PORT" to stdout once bound, then nothing more there (logs go
to stderr). SIGTERM or SIGINT stop it, and so does the end of the process that started it.

One account: user "lumoxi", password "Tz4mWqR8vLdn2Ycx", home ROOT. File names are kept as the
bytes that arrive: the client sends GBK names, which are not UTF-8, and they must land on disk
as those very bytes so that the service finds them again when the upload is registered.

--drop-after BYTES: the first upload (STOR, APPE) that has received at least BYTES bytes has its
data connection reset once, as a broken line would; every later upload goes through. For tests
of retries.
"""

import argparse
import logging
import os
import signal
import socket
import struct
import sys

USER = "lumoxi"
PASSWORD = "Tz4mWqR8vLdn2Ycx"
PARENT_POLL_SECONDS = 0.2


def ensure_utf8_filesystem_encoding():
    # Names decoded with surrogateescape only come back as their original bytes when the file
    # system encoding is UTF-8; a plain C locale may give ASCII on old setups.
    if sys.getfilesystemencoding().lower().replace("-", "") != "utf8":
        os.execv(sys.executable, [sys.executable, "-X", "utf8"] + sys.argv)


def parse_args():
    parser = argparse.ArgumentParser(description="FTP host of the local stand-in service")
    parser.add_argument("--root", required=True, help="data folder; uploads land in ROOT/web/")
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=0, help="0 picks a free port")
    parser.add_argument("--drop-after", type=int, default=None, metavar="BYTES",
                        help="reset the data connection of the first upload past BYTES, once")
    parser.add_argument("--verbose", action="store_true", help="log every command to stderr")
    return parser.parse_args()


def make_handler(drop_after):
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import DTPHandler, FTPHandler

    state = {"dropped": drop_after is None}

    class ByteKeepingDTPHandler(DTPHandler):
        def handle_read(self):
            DTPHandler.handle_read(self)
            if state["dropped"] or not self.receive or self._closed:
                return
            if self.tot_bytes_received >= drop_after:
                state["dropped"] = True
                # A reset, not an orderly close: the client must see a broken transfer, not an
                # end of file that passes for a complete upload.
                try:
                    self.socket.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER,
                                           struct.pack("ii", 1, 0))
                except OSError:
                    pass
                self._resp = ("426 Connection closed; transfer aborted.", logging.info)
                self.close()

        # The base class binds its own handle_read to this name.
        handle_read_event = handle_read

    class ByteKeepingFTPHandler(FTPHandler):
        # Command lines are decoded so that bytes which are not UTF-8 survive as surrogates and
        # are written back unchanged when the path is encoded for the file system.
        unicode_errors = "surrogateescape"
        dtp_handler = ByteKeepingDTPHandler

        def push(self, s):
            # Replies may quote a path that holds such bytes.
            from pyftpdlib.handlers import asynchat
            asynchat.async_chat.push(self, s.encode("utf8", "surrogateescape"))

    return ByteKeepingFTPHandler, DummyAuthorizer


def main():
    # Taken first: the starter may go as soon as it has read the "listening" line, and a parent
    # read after that would already be the adopting process.
    parent = os.getppid()
    if parent == 1:
        return 0  # orphaned before it even began
    ensure_utf8_filesystem_encoding()
    args = parse_args()
    logging.basicConfig(stream=sys.stderr,
                        level=logging.DEBUG if args.verbose else logging.WARNING,
                        format="ftp_server: %(message)s")

    from pyftpdlib.servers import FTPServer

    root = os.path.abspath(args.root)
    os.makedirs(os.path.join(root, "web"), exist_ok=True)
    # The library asks for the process's working folder on every CWD; the one inherited from the
    # starter may be gone (a test's temporary folder), so work from the root.
    os.chdir(root)

    handler, authorizer_class = make_handler(args.drop_after)
    authorizer = authorizer_class()
    authorizer.add_user(USER, PASSWORD, root, perm="elradfmwMT")
    handler.authorizer = authorizer
    handler.banner = "yanzhou ftp ready"
    handler.timeout = 60

    server = FTPServer((args.host, args.port), handler)
    server.max_cons = 64
    port = server.socket.getsockname()[1]
    sys.stdout.write("listening on %s:%d\n" % (args.host, port))
    sys.stdout.flush()
    # Nothing may reach stdout again: the reader may have gone after the first line.
    devnull = os.open(os.devnull, os.O_WRONLY)
    os.dup2(devnull, 1)
    os.close(devnull)

    def stop(signum, frame):
        raise SystemExit(0)

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)

    # A test that crashes must not leave an FTP server behind.
    def check_parent():
        if os.getppid() != parent:
            raise SystemExit(0)

    server.ioloop.call_every(PARENT_POLL_SECONDS, check_parent)
    server.serve_forever(timeout=PARENT_POLL_SECONDS, handle_exit=True)
    sys.stderr.write("ftp_server: stopped\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
