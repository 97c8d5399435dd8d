#!/usr/bin/env python3
"""Serves the built browser edition on the loopback address and prints where to open it.
A file with a precompressed copy beside it (.br, .gz) is sent compressed, with Content-Encoding,
when the browser accepts that encoding; files named by a content hash may be kept for a year,
the page and its service worker are asked for again every time.
Usage: serve-web.py BUILD_WEB_DIR [PORT] (default 8460, or any free port when it is taken)."""
import functools
import http.server
import os
import re
import sys

HASHED = re.compile(r"\.[0-9a-f]{10}\.[a-z]+$")


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".pack": "application/octet-stream",
                      ".webmanifest": "application/manifest+json"}
    quiet = False

    def _encoded(self, path):
        """The precompressed copy to send for `path` and its encoding, or None."""
        accepted = [a.split(";")[0].strip()
                    for a in self.headers.get("Accept-Encoding", "").split(",")]
        for encoding, ext in (("br", ".br"), ("gzip", ".gz")):
            if encoding in accepted and os.path.isfile(path + ext):
                return path + ext, encoding
        return None

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            index = os.path.join(path, "index.html")
            if not self.path.split("?")[0].endswith("/") or not os.path.isfile(index):
                return super().send_head()
            path = index
        if not os.path.isfile(path):
            return super().send_head()
        found = self._encoded(path)
        send = found[0] if found else path
        try:
            f = open(send, "rb")
        except OSError:
            return super().send_head()
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        if found:
            self.send_header("Content-Encoding", found[1])
        self.send_header("Vary", "Accept-Encoding")
        if HASHED.search(os.path.basename(path)):
            self.send_header("Cache-Control", "public, max-age=31536000, immutable")
        else:
            self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        return f

    def log_message(self, *args):
        if not self.quiet:
            super().log_message(*args)


def make_server(directory, port, quiet=False):
    handler = functools.partial(type("Quiet" if quiet else "Loud", (Handler,), {"quiet": quiet}),
                                directory=directory)
    try:
        return http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    except OSError:
        return http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)


def main():
    directory = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8460
    server = make_server(directory, port)
    base = f"http://127.0.0.1:{server.server_address[1]}/"
    print(f"Orchardale in the browser: {base}\nThe level editor: {base}editor.html "
          "(Ctrl+C stops the server)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
