// A static server for the page folder on 127.0.0.1 (tests and scripts/serve-web.sh use it). It
// sends the headers the page needs from any server: the brotli or gzip copy the build wrote
// beside a file when the browser accepts it (Content-Encoding, Vary), application/wasm for the
// wasm, and "Cache-Control: no-cache" with an ETag, so that the browser asks before it reuses a
// file and the page's service worker alone decides which version plays (never a stale wasm
// beside a new script).
import http from "node:http";
import fs from "node:fs";
import path from "node:path";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".json": "application/json", ".webmanifest": "application/manifest+json", ".png": "image/png",
  ".data": "application/octet-stream", ".txt": "text/plain; charset=utf-8",
};

// The copy to send for what the request accepts: [file, encoding or null].
function pick(file, accept) {
  const accepts = (name) => new RegExp(`(^|[ ,])${name}(;q=(?!0(\\.0*)?([ ,]|$))[0-9.]+)?([ ,]|$)`).test(accept);
  for (const [ext, name] of [[".br", "br"], [".gz", "gzip"]]) {
    if (accepts(name) && fs.existsSync(file + ext)) return [file + ext, name];
  }
  return [file, null];
}

// Serves `root`; resolves with {server, url, log}. port 0 picks a free one. `log` gets one
// {path, status, bytes, encoding} per response.
export function serve(root, {host = "127.0.0.1", port = 0} = {}) {
  const log = [];
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://x");
    let rel = decodeURIComponent(url.pathname);
    if (rel.endsWith("/")) rel += "index.html";
    const file = path.join(root, path.normalize(rel));
    const done = (status, bytes = 0, encoding = null) => log.push({path: rel, status, bytes, encoding});
    if (!file.startsWith(path.resolve(root))) {
      res.writeHead(403).end();
      done(403);
      return;
    }
    const [sent, encoding] = pick(file, req.headers["accept-encoding"] || "");
    fs.stat(sent, (err, st) => {
      if (err || !st.isFile()) {
        res.writeHead(404, {"Content-Type": "text/plain"}).end("not found");
        done(404);
        return;
      }
      const etag = `"${st.size.toString(16)}-${Math.floor(st.mtimeMs).toString(16)}${encoding ? "-" + encoding : ""}"`;
      const headers = {"Content-Type": types[path.extname(file)] || "application/octet-stream",
                       "Cache-Control": "no-cache", "ETag": etag, "Vary": "Accept-Encoding"};
      if (encoding) headers["Content-Encoding"] = encoding;
      if (req.headers["if-none-match"] === etag) {
        res.writeHead(304, headers).end();
        done(304);
        return;
      }
      headers["Content-Length"] = st.size;
      res.writeHead(200, headers);
      if (req.method === "HEAD") {
        res.end();
        done(200);
        return;
      }
      fs.createReadStream(sent).pipe(res);
      done(200, st.size, encoding);
    });
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, host, () => resolve({server, url: `http://${host}:${server.address().port}/`, log}));
  });
}

// node serve.mjs FOLDER [HOST] [PORT]
if (import.meta.url === `file://${process.argv[1]}`) {
  const [root, host = "127.0.0.1", port = "8080"] = process.argv.slice(2);
  const {url} = await serve(path.resolve(root), {host, port: Number(port)});
  console.log(`serving ${root} at ${url}`);
}
