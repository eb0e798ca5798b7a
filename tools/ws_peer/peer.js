#!/usr/bin/env node
// An independent WebSocket peer for the tests of the request/response client: a server on
// 127.0.0.1 (a free port, printed as "PORT <n>") that speaks the client's JSON frames, written
// with the `ws` module and node's own AES so that it shares no code with the client.
//
// Arguments:
//   --key <text> --iv <text>   encrypt and decrypt every frame: AES-CBC (the key's UTF-8 bytes
//                              choose AES-128, -192 or -256), zero padding, Base64 text
//   --on-open <json>           a frame to send to each client when it connects (repeatable)
//   --answer                   answer "Req" with {"T":"Resp","ID":id,"P":{"A":action,"P":param}}
//                              and "Ping" with the "Pong" echoing its "P"
// Output, one line each: "OPEN", "RAW <frame as received>", "RECV <decrypted frame>", "CLOSE".
// Input, one line each: "SEND <json>" sends the frame to every client. The peer exits when its
// standard input ends, so it never outlives the test that started it.

'use strict';

const crypto = require('crypto');
const WebSocket = require('ws');

const options = { onOpen: [], answer: false, key: null, iv: null };
const args = process.argv.slice(2);
for (let i = 0; i < args.length; ++i) {
  const arg = args[i];
  if (arg === '--key') options.key = Buffer.from(args[++i], 'utf8');
  else if (arg === '--iv') options.iv = Buffer.from(args[++i], 'utf8');
  else if (arg === '--on-open') options.onOpen.push(args[++i]);
  else if (arg === '--answer') options.answer = true;
  else {
    process.stderr.write(`unknown argument ${arg}\n`);
    process.exit(2);
  }
}
const encrypted = options.key !== null && options.iv !== null;
const cipherName = () => `aes-${options.key.length * 8}-cbc`;

function encrypt(text) {
  const plain = Buffer.from(text, 'utf8');
  const padded = Buffer.alloc(Math.ceil(plain.length / 16) * 16);
  plain.copy(padded);
  const cipher = crypto.createCipheriv(cipherName(), options.key, options.iv);
  cipher.setAutoPadding(false);
  return Buffer.concat([cipher.update(padded), cipher.final()]).toString('base64');
}

function decrypt(text) {
  const decipher = crypto.createDecipheriv(cipherName(), options.key, options.iv);
  decipher.setAutoPadding(false);
  const plain = Buffer.concat([decipher.update(Buffer.from(text, 'base64')), decipher.final()]);
  let end = plain.length;
  while (end > 0 && plain[end - 1] === 0) --end;
  return plain.subarray(0, end).toString('utf8');
}

const out = (line) => process.stdout.write(line + '\n');
const wire = (text) => (encrypted ? encrypt(text) : text);

const server = new WebSocket.Server({ host: '127.0.0.1', port: 0 });
server.on('listening', () => out(`PORT ${server.address().port}`));
server.on('connection', (socket) => {
  out('OPEN');
  for (const frame of options.onOpen) socket.send(wire(frame));
  socket.on('message', (data, isBinary) => {
    const raw = data.toString('utf8');
    out(`RAW ${raw}`);
    if (isBinary) return;
    let text;
    try {
      text = encrypted ? decrypt(raw) : raw;
    } catch (error) {
      out(`BAD ${error.message}`);
      return;
    }
    out(`RECV ${text}`);
    if (!options.answer) return;
    let frame;
    try {
      frame = JSON.parse(text);
    } catch (error) {
      out(`BAD ${error.message}`);
      return;
    }
    if (frame.T === 'Req') {
      socket.send(wire(JSON.stringify({ T: 'Resp', ID: frame.ID, P: { A: frame.A, P: frame.P } })));
    } else if (frame.T === 'Ping') {
      socket.send(wire(JSON.stringify({ T: 'Pong', P: frame.P })));
    }
  });
  socket.on('close', () => out('CLOSE'));
});

let pending = '';
process.stdin.setEncoding('utf8');
process.stdin.on('data', (chunk) => {
  pending += chunk;
  let newline;
  while ((newline = pending.indexOf('\n')) >= 0) {
    const line = pending.slice(0, newline);
    pending = pending.slice(newline + 1);
    if (line.startsWith('SEND ')) {
      const text = wire(line.slice(5));
      for (const client of server.clients) client.send(text);
    }
  }
});
process.stdin.on('end', () => process.exit(0));
