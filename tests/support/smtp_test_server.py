#!/usr/bin/python3
"""A real SMTP server for the mailer's tests, on loopback only.

  smtp_test_server.py certs FOLDER
      makes a test CA and server certificates in FOLDER with the openssl tool:
      ca.pem (the CA to trust), server.pem/.key (localhost and 127.0.0.1,
      signed by the CA), rogue.pem/.key (the same names, self-signed) and
      othername.pem/.key (signed by the CA for another host name).

  smtp_test_server.py serve FOLDER [options]
      serves on 127.0.0.1, on the port given or a free one, and prints
      "PORT <n>" once it listens. Every message received is saved as
      FOLDER/<n>.eml and parsed into FOLDER/<n>.json; what the clients did
      (connections, AUTH and MAIL, with or without TLS) goes to FOLDER/events.jsonl.
      With --trickle SECONDS every reply from MAIL FROM on goes one byte at a
      time, SECONDS apart.
"""
import argparse
import asyncio
import base64
import email
import email.policy
import json
import os
import ssl
import subprocess
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword, syntax

LOOPBACK = "127.0.0.1"


def make_certs(folder):
    def openssl(*args):
        subprocess.run(["openssl", *args], cwd=folder, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def key_and_request(name, subject):
        openssl("req", "-new", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256",
                "-nodes", "-keyout", name + ".key", "-out", name + ".csr", "-subj", subject)

    def extensions(name, names):
        with open(os.path.join(folder, name + ".ext"), "w") as f:
            f.write("basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n")
            f.write("subjectAltName=" + names + "\n")

    local_names = "DNS:localhost,IP:127.0.0.1"
    openssl("req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
            "-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj", "/CN=Kelmo Test CA",
            "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    for name, names in (("server", local_names), ("othername", "DNS:mail.other.invalid")):
        key_and_request(name, "/CN=" + name)
        extensions(name, names)
        openssl("x509", "-req", "-in", name + ".csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                "-CAcreateserial", "-days", "2", "-out", name + ".pem", "-extfile", name + ".ext")
    openssl("req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
            "-keyout", "rogue.key", "-out", "rogue.pem", "-days", "2", "-subj", "/CN=localhost",
            "-addext", "subjectAltName=" + local_names)


class Recorder:
    def __init__(self, folder, delay):
        self.folder = folder
        self.delay = delay
        self.count = 0

    def event(self, **fields):
        with open(os.path.join(self.folder, "events.jsonl"), "a") as f:
            f.write(json.dumps(fields) + "\n")

    def save(self, name, data):
        path = os.path.join(self.folder, name)
        with open(path + ".tmp", "wb") as f:
            f.write(data)
        os.replace(path + ".tmp", path)

    async def handle_DATA(self, server, session, envelope):
        if self.delay:
            await asyncio.sleep(self.delay)
        self.count += 1
        raw = envelope.original_content
        self.save("%d.eml" % self.count, raw)
        self.save("%d.json" % self.count, json.dumps(parse(raw, envelope, session)).encode())
        return "250 OK saved"


def parse(raw, envelope, session):
    message = email.message_from_bytes(raw, policy=email.policy.default)
    body = message.get_body(("plain",))
    attachments = [{
        "filename": part.get_filename(),
        "content_type": part.get_content_type(),
        "data": base64.b64encode(part.get_payload(decode=True) or b"").decode(),
    } for part in message.iter_attachments()]
    defects = [type(d).__name__ for part in message.walk() for d in part.defects]
    return {
        "mail_from": envelope.mail_from,
        "rcpt_tos": envelope.rcpt_tos,
        "tls": session.ssl is not None,
        "login": session.auth_data.login.decode()
        if isinstance(session.auth_data, LoginPassword) else None,
        "header_names": list(message.keys()),
        "subject": str(message["subject"]) if "subject" in message else None,
        "from": str(message["from"]) if "from" in message else None,
        "to": str(message["to"]) if "to" in message else None,
        "cc": str(message["cc"]) if "cc" in message else None,
        "text": body.get_content() if body is not None else None,
        "attachments": attachments,
        "defects": defects,
        "longest_line": max(len(line) for line in raw.split(b"\r\n")),
        "bare_line_feeds": raw.replace(b"\r\n", b"").count(b"\n"),
    }


class RecordingSMTP(SMTP):
    def __init__(self, recorder, *args, trickle=0.0, **kwargs):
        super().__init__(recorder, *args, **kwargs)
        self.recorder = recorder
        self.trickle = trickle
        self.trickling = False

    def connection_made(self, transport):
        if self._original_transport is None and self.transport is None:
            self.recorder.event(event="connect")
        super().connection_made(transport)

    def encrypted(self):
        return self.transport is not None and \
            self.transport.get_extra_info("ssl_object") is not None

    async def push(self, status):
        if not self.trickling:
            return await super().push(status)
        response = status.encode() if isinstance(status, str) else status
        for byte in response + b"\r\n":
            self._writer.write(bytes([byte]))
            await self._writer.drain()
            await asyncio.sleep(self.trickle)

    @syntax("AUTH <mechanism>")
    async def smtp_AUTH(self, arg):
        self.recorder.event(event="auth", tls=self.encrypted(), mechanism=arg.split(" ")[0])
        await super().smtp_AUTH(arg)

    @syntax("MAIL FROM: <address>", extended=" [SP <mail-parameters>]")
    async def smtp_MAIL(self, arg):
        self.recorder.event(event="mail", tls=self.encrypted())
        self.trickling = self.trickle > 0
        await super().smtp_MAIL(arg)


def authenticator(user, password):
    def check(server, session, envelope, mechanism, data):
        ok = isinstance(data, LoginPassword) and \
            data.login.decode() == user and data.password.decode() == password
        return AuthResult(success=ok, handled=False, auth_data=data)
    return check


async def never_greet(reader, writer):
    await reader.read()
    writer.close()


async def serve(args):
    recorder = Recorder(args.folder, args.delay)
    loop = asyncio.get_running_loop()
    context = None
    if args.cert:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.cert, args.key)
    if args.silent:
        server = await asyncio.start_server(never_greet, LOOPBACK, args.port)
    else:
        def protocol():
            return RecordingSMTP(
                recorder, hostname="kelmo-test",
                tls_context=None if args.implicit_tls else context,
                auth_require_tls=not (args.auth_without_tls or args.implicit_tls),
                auth_required=args.user is not None,
                authenticator=authenticator(args.user, args.password) if args.user else None,
                enable_SMTPUTF8=True, trickle=args.trickle)
        server = await loop.create_server(protocol, LOOPBACK, args.port,
                                          ssl=context if args.implicit_tls else None)
    print("PORT %d" % server.sockets[0].getsockname()[1], flush=True)
    # The test ends the server; should it die first, the server ends by itself.
    await asyncio.sleep(args.lifetime)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("command", choices=["certs", "serve"])
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--implicit-tls", action="store_true")
    parser.add_argument("--user")
    parser.add_argument("--password")
    parser.add_argument("--auth-without-tls", action="store_true")
    parser.add_argument("--delay", type=float, default=0.0)
    parser.add_argument("--silent", action="store_true")
    parser.add_argument("--trickle", type=float, default=0.0)
    parser.add_argument("--lifetime", type=float, default=120.0)
    args = parser.parse_args()
    if args.command == "certs":
        make_certs(args.folder)
    else:
        try:
            asyncio.run(serve(args))
        except OSError as error:
            print("ERROR %s" % error, flush=True)
            sys.exit(1)


if __name__ == "__main__":
    main()
