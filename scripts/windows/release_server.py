#!/usr/bin/env python3
"""A release server on the loopback interface for the Windows update script.

Serves a tree written by `kivelle-release publish` and, as a real release server
does, answers only requests that carry the channel's access token:

    release_server.py TREE PORT PORTFILE LOG --token APP=TOKEN ...

v1/apps/APP/latest and files/APP/... need "Authorization: Bearer <APP's token>";
anything else is 401 (no or wrong token) or 404. Every request is logged as one
line: method, path, status. The port actually bound is written to PORTFILE
(PORT 0 picks a free one).
"""

import argparse
import http.server
import os
import sys
import urllib.parse


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("tree")
    ap.add_argument("port", type=int)
    ap.add_argument("portfile")
    ap.add_argument("log")
    ap.add_argument("--token", action="append", default=[], help="APP=TOKEN")
    args = ap.parse_args()
    tokens = dict(t.split("=", 1) for t in args.token)
    tree = os.path.realpath(args.tree)
    log = open(args.log, "a", buffering=1)

    class Handler(http.server.BaseHTTPRequestHandler):
        def log_message(self, *a):
            pass

        def answer(self, status, body=b"", kind="text/plain"):
            self.send_response(status)
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            if self.command != "HEAD":
                self.wfile.write(body)
            log.write("%s %s %d\n" % (self.command, self.path, status))

        def do_GET(self):
            path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
            parts = path.strip("/").split("/")
            if len(parts) == 4 and parts[:2] == ["v1", "apps"] and parts[3] == "latest":
                app = parts[2]
            elif len(parts) >= 3 and parts[0] == "files":
                app = parts[1]
            else:
                return self.answer(404)
            if app not in tokens:
                return self.answer(404)
            if self.headers.get("Authorization") != "Bearer " + tokens[app]:
                return self.answer(401)
            file = os.path.realpath(os.path.join(tree, *parts))
            if not file.startswith(tree + os.sep) or not os.path.isfile(file):
                return self.answer(404)
            with open(file, "rb") as f:
                body = f.read()
            kind = "application/json" if parts[0] == "v1" else "application/octet-stream"
            self.answer(200, body, kind)

        do_HEAD = do_GET

    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    with open(args.portfile, "w") as f:
        f.write(str(server.server_address[1]))
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        sys.exit(0)


if __name__ == "__main__":
    main()
