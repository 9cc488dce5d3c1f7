// A static file server for the page:
//   node serve.mjs DIR [PORT] [HOST] [CERT KEY]
// Files go out gzip-compressed to browsers that take it (the download a phone
// makes). With a certificate and its key it serves HTTPS: phones give the
// motion sensors only to pages from a secure origin. Prints where it serves
// once it listens; PORT 0 picks one.
import { createServer } from "node:http";
import { createServer as createSecureServer } from "node:https";
import { readFileSync } from "node:fs";
import { readFile } from "node:fs/promises";
import { extname, join, normalize, sep } from "node:path";
import { gzipSync } from "node:zlib";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
};

export function serve(dir, port = 0, host = "127.0.0.1", tls = null) {
  const cache = new Map();
  const handle = async (req, res) => {
    const path = decodeURIComponent(new URL(req.url, "http://x").pathname);
    const file = normalize(join(dir, path.endsWith("/") ? path + "index.html" : path));
    if (!file.startsWith(normalize(dir) + sep)) {
      res.writeHead(403).end();
      return;
    }
    let body;
    try {
      body = await readFile(file);
    } catch {
      res.writeHead(404).end("not found");
      return;
    }
    const headers = { "Content-Type": types[extname(file)] ?? "application/octet-stream", "Cache-Control": "no-cache" };
    if (/\bgzip\b/.test(req.headers["accept-encoding"] ?? "")) {
      const key = file + ":" + body.length;
      if (!cache.has(key)) cache.set(key, gzipSync(body, { level: 9 }));
      body = cache.get(key);
      headers["Content-Encoding"] = "gzip";
    }
    res.writeHead(200, headers).end(body);
  };
  const server = tls ? createSecureServer(tls, handle) : createServer(handle);
  return new Promise((resolve) => server.listen(port, host, () => resolve(server)));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [dir, port = "8080", host = "127.0.0.1", cert, key] = process.argv.slice(2);
  const tls = cert && key ? { cert: readFileSync(cert), key: readFileSync(key) } : null;
  const server = await serve(dir, Number(port), host, tls);
  const { port: bound } = server.address();
  console.log(`serving ${dir} at ${tls ? "https" : "http"}://${host}:${bound}/`);
}
