#!/usr/bin/python3
"""A small HTTP file server on loopback for the download manager's tests.

    range_server.py --root DIR [--port 0] [--no-ranges] [--no-length] [--rate BYTES]
                    [--rate-from OFFSET] [--disposition NAME] [--log FILE]

Serves the files under DIR at their paths (the query is ignored) and answers 404 for anything
else. Single byte ranges ("bytes=a-b", "bytes=a-") get 206 with Content-Range, ranges past the
end 416 with "bytes */SIZE". --no-ranges answers every request with the whole file (200),
--no-length also leaves Content-Length out and closes the connection at the end, --rate caps
each connection to BYTES per second (with --rate-from only answers that start at OFFSET or
later), --log appends each request's Range header (or "-") as a line to FILE, --disposition adds a Content-Disposition with that name
(percent-encoded bytes, as filename*). Prints "listening on 127.0.0.1:PORT" once bound.
"""

import argparse
import os
import signal
import sys
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--no-ranges", action="store_true")
    parser.add_argument("--no-length", action="store_true")
    parser.add_argument("--rate", type=int, default=0)
    parser.add_argument("--rate-from", type=int, default=0)
    parser.add_argument("--disposition", default=None)
    parser.add_argument("--log", default=None)
    args = parser.parse_args()
    root = os.path.abspath(args.root)

    class Handler(BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *unused):
            pass

        def do_GET(self):
            raw = self.path.encode("latin-1", "surrogateescape").split(b"?")[0]
            relative = urllib.parse.unquote_to_bytes(raw).lstrip(b"/")
            path = os.path.join(root.encode(), relative)
            if not relative or b".." in relative.split(b"/") or not os.path.isfile(path):
                body = b"not here"
                self.send_response(404)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)
                return
            if args.log:
                with open(args.log, "a") as log:
                    log.write(self.headers.get("Range", "-") + "\n")
            size = os.path.getsize(path)
            first, last, status = 0, size - 1, 200
            asked = self.headers.get("Range")
            if asked and not args.no_ranges and asked.startswith("bytes="):
                a, _, b = asked[6:].partition("-")
                first = int(a)
                last = min(int(b), size - 1) if b else size - 1
                if first >= size or last < first:
                    self.send_response(416)
                    self.send_header("Content-Range", "bytes */%d" % size)
                    self.send_header("Content-Length", "0")
                    self.end_headers()
                    return
                status = 206
            self.send_response(status)
            if status == 206:
                self.send_header("Content-Range", "bytes %d-%d/%d" % (first, last, size))
            if args.no_length:
                self.send_header("Connection", "close")
                self.close_connection = True
            else:
                self.send_header("Content-Length", str(last - first + 1))
            if args.disposition:
                name = urllib.parse.quote_from_bytes(os.fsencode(args.disposition), safe="")
                self.send_header("Content-Disposition", "attachment; filename*=UTF-8''" + name)
            self.end_headers()
            rate = args.rate if first >= args.rate_from else 0
            with open(path, "rb") as f:
                f.seek(first)
                left = last - first + 1
                chunk = 16384 if rate == 0 else max(1, min(16384, rate // 10))
                while left > 0:
                    data = f.read(min(chunk, left))
                    if not data:
                        break
                    try:
                        self.wfile.write(data)
                    except OSError:
                        return
                    left -= len(data)
                    if rate:
                        time.sleep(len(data) / rate)

    class Server(ThreadingHTTPServer):
        daemon_threads = True

        def handle_error(self, request, client_address):
            pass  # clients that stop reading (a range taken over, a stop) are no error here

    server = Server(("127.0.0.1", args.port), Handler)
    sys.stdout.write("listening on 127.0.0.1:%d\n" % server.server_address[1])
    sys.stdout.flush()
    signal.signal(signal.SIGTERM, lambda *unused: sys.exit(0))
    parent = os.getppid()
    server.timeout = 0.2
    while os.getppid() == parent:
        server.handle_request()
    return 0


if __name__ == "__main__":
    sys.exit(main())
