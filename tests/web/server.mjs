// A static file server for the built site on 127.0.0.1, as any static host serves it; it notes every request.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, sep } from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};

// serve(root, extra, missing) -> { origin, requests, close() }: requests holds each path asked for, in order.
// `extra` maps more paths to files outside the root (the benchmark's floor page); the paths in `missing`
// are answered 404, as a host that lacks the file answers.
export async function serve(root, extra = {}, missing = []) {
  const requests = [];
  const sockets = new Set();
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    requests.push(path);
    const file = extra[path] ?? normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
    if (!(path in extra || file.startsWith(normalize(root) + sep)) || request.method !== 'GET' || missing.includes(path)) {
      response.writeHead(404).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream' }).end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    requests,
    // Stops serving at once: open connections are cut, so the browser finds nobody there.
    close: () => new Promise((resolve) => {
      server.close(resolve);
      for (const socket of sockets) socket.destroy();
    }),
  };
}
