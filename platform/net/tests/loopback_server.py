#!/usr/bin/env python3
"""A loopback HTTP(S) server for the internet layer's tests.

Prints its port on the first line of stdout, then serves until killed.
  --tls CERT KEY   serve HTTPS with that certificate and key

Routes:
  /hello             200, "Hello, world" with a Content-Length
  /echo              the request body back; the request's method, content
                     type and X-Test header as X-Echo-* answer headers
  /status/N          status N with a short body
  /bytes/N           N bytes ("0123456789" repeated) with a Content-Length
  /unsized/N         N bytes without a Content-Length (closes at the end)
  /slow/N            N bytes, written in 10 chunks 50 ms apart, unsized
  /redirect          302 to /hello
  /stall             reads the request and never answers
  /stall-body        sends headers announcing 100 bytes, then nothing
"""
import socket
import ssl
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


def pattern(n):
    return (b"0123456789" * (n // 10 + 1))[:n]


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length else b""

    def send(self, status, data, headers=(), sized=True):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        if sized:
            self.send_header("Content-Length", str(len(data)))
        else:
            self.send_header("Connection", "close")
            self.close_connection = True
        self.end_headers()
        self.wfile.write(data)
        self.wfile.flush()

    def stall(self):
        # Holds the connection until the client gives up.
        try:
            while self.connection.recv(1024):
                pass
        except OSError:
            pass
        self.close_connection = True

    def route(self):
        path = self.path.split("?")[0]
        data = self.body()
        if path == "/hello":
            self.send(200, b"Hello, world", [("Content-Type", "text/plain")])
        elif path == "/echo":
            self.send(200, data, [("X-Echo-Method", self.command),
                                  ("X-Echo-Content-Type", self.headers.get("Content-Type", "")),
                                  ("X-Echo-Test", self.headers.get("X-Test", "")),
                                  ("X-Echo-Length", str(len(data)))])
        elif path.startswith("/status/"):
            code = int(path[len("/status/"):])
            self.send(code, b"status %d" % code)
        elif path.startswith("/bytes/"):
            self.send(200, pattern(int(path[len("/bytes/"):])))
        elif path.startswith("/unsized/"):
            self.send(200, pattern(int(path[len("/unsized/"):])), sized=False)
        elif path.startswith("/slow/"):
            n = int(path[len("/slow/"):])
            self.send_response(200)
            self.send_header("Connection", "close")
            self.end_headers()
            self.close_connection = True
            data = pattern(n)
            step = max(1, n // 10)
            for start in range(0, n, step):
                self.wfile.write(data[start:start + step])
                self.wfile.flush()
                time.sleep(0.05)
        elif path == "/redirect":
            self.send(302, b"moved", [("Location", "/hello")])
        elif path == "/stall":
            self.stall()
        elif path == "/stall-body":
            self.send_response(200)
            self.send_header("Content-Length", "100")
            self.end_headers()
            self.wfile.flush()
            self.stall()
        else:
            self.send(404, b"not found")

    do_GET = route
    do_POST = route
    do_PUT = route
    do_DELETE = route

    def do_HEAD(self):
        self.send_response(200)
        self.send_header("Content-Length", "12")
        self.end_headers()


class Server(ThreadingHTTPServer):
    daemon_threads = True
    tls = None

    def get_request(self):
        sock, address = super().get_request()
        if self.tls is not None:
            sock = self.tls.wrap_socket(sock, server_side=True, do_handshake_on_connect=False)
        return sock, address

    def handle_error(self, request, client_address):
        pass


def main():
    server = Server(("127.0.0.1", 0), Handler)
    if len(sys.argv) >= 4 and sys.argv[1] == "--tls":
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[2], sys.argv[3])
        server.tls = context
    print(server.server_address[1], flush=True)
    # Ends with the test that started it: stdin closes when it goes.
    threading.Thread(target=lambda: (sys.stdin.read(), server.shutdown()), daemon=True).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
