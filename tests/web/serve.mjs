// A static file server for the page:
//   node serve.mjs DIR [PORT] [HOST] [CERT KEY]
// A file with a gzip copy beside it (FILE.gz, made by the build) goes out as
// that copy to browsers that take gzip: the download a phone makes, as a web
// server with precompressed files sends it. Every answer is to be checked
// again before it is used from the browser's cache (the page's files are
// asked for by their content hashes, and its service worker keeps them). With
// a certificate and its key it serves HTTPS: phones give the motion sensors
// only to pages from a secure origin. Prints where it serves once it listens;
// PORT 0 picks one.
import { createServer } from "node:http";
import { createServer as createSecureServer } from "node:https";
import { readFileSync } from "node:fs";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, sep } from "node:path";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
  ".svg": "image/svg+xml",
};

export function serve(dir, port = 0, host = "127.0.0.1", tls = null) {
  const handle = async (req, res) => {
    const path = decodeURIComponent(new URL(req.url, "http://x").pathname);
    const file = normalize(join(dir, path.endsWith("/") ? path + "index.html" : path));
    if (!file.startsWith(normalize(dir) + sep)) {
      res.writeHead(403).end();
      return;
    }
    const headers = { "Content-Type": types[extname(file)] ?? "application/octet-stream", "Cache-Control": "no-cache",
      Vary: "Accept-Encoding" };
    let body;
    try {
      // A copy older than its file is not its copy.
      const gz = /\bgzip\b/.test(req.headers["accept-encoding"] ?? "") &&
        (await stat(file + ".gz").catch(() => null))?.mtimeMs >= (await stat(file)).mtimeMs;
      if (gz) {
        body = await readFile(file + ".gz");
        headers["Content-Encoding"] = "gzip";
      }
      body ??= await readFile(file);
    } catch {
      res.writeHead(404).end("not found");
      return;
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
