'use strict';
// Reference server for bench/foundation.sh: GET /TesteConexao and the colour
// look-up and list of NAVROServidorAPL, through the same token and route
// permission checks, running the same statements per request:
//
//   token filter       SELECT ARQUIVO FROM ARQLOCAL ...     (its service object)
//                      the stored tokens
//   permission filter  SELECT ARQUIVO FROM ARQLOCAL ...     (its service object)
//                      the stored tokens, the user of the token, the user's
//                      rights rows (and the route's row when there are any)
//   handler            SELECT ARQUIVO FROM ARQLOCAL ...     (its service object)
//                      SELECT * FROM CADCOR_<company> [WHERE COR IN (...)],
//                      paged on the client as the server's driver does
//
// Request values are bound parameters. The app-token renewal of the
// management suite ("navro-source" header) is left out: the benchmark never
// sends that header.
//
// Environment: PORT; BENCH_MODE "pool" (default) or "connect" (a new
// connection per service object); BENCH_POOL_MAX; BENCH_EMPRESA (default
// company, "001"); PGHOST, PGPORT, PGUSER, PGPASSWORD, PGDATABASE.

const express = require('express');
const { rowsToJson } = require('./rowFormat');
const { withService } = require('./service');

const SELECT_STORED_TOKENS = "SELECT TOKEN FROM ACESSO_USUARIOS WHERE TOKEN IS NOT NULL AND TOKEN <> ''";
const SELECT_USER_OF_TOKEN = 'SELECT CODIGO FROM ACESSO_USUARIOS WHERE TOKEN = $1';
const SELECT_RIGHTS = 'SELECT CODIGO FROM ACESSO_METODO WHERE CODIGO = $1';
const SELECT_RIGHT_OF_ROUTE = 'SELECT METODO FROM ACESSO_METODO WHERE CODIGO = $1 AND UPPER(METODO) = $2';

const FIXED_ANSWER = '[{"resultado":"True"}]';

function sendError(res, status, key, message) {
  res.status(status).json([{ [key]: message }]);
}

function refuse(res, message) {
  sendError(res, 401, 'method-error-400', message);
}

function equalsNoCase(a, b) {
  return a.length === b.length && a.toUpperCase() === b.toUpperCase();
}

// A query parameter by name without regard to case; "" when absent.
function queryParam(req, name) {
  for (const [key, value] of Object.entries(req.query)) {
    if (key.toLowerCase() === name) return String(Array.isArray(value) ? value[0] : value);
  }
  return '';
}

// A whole integer, optionally signed, or the default.
function toInt(text, def) {
  const t = text.trim();
  return /^[+-]?\d{1,9}$/.test(t) ? parseInt(t, 10) : def;
}

async function validateToken(req, res, next) {
  let tokens;
  try {
    tokens = await withService(async (s) => {
      const stored = await s.rows(SELECT_STORED_TOKENS);
      if (stored.rows.length === 0) throw new Error('API requer configuração de token.');
      return stored.rows.map(([token]) => String(token));
    });
  } catch (e) {
    return refuse(res, `Não autorizado: ${e.message}`);
  }
  const token = req.get('token');
  if (token === undefined) return refuse(res, 'Token inválido.');
  if (!tokens.some((t) => equalsNoCase(t, token))) return refuse(res, 'Token não autorizado.');
  return next();
}

// The user of the token may call the route when rights are not in use (no
// stored tokens), when the user has no rights rows, or when one names the route.
async function acessoMetodo(s, route, token) {
  if ((await s.rows(SELECT_STORED_TOKENS)).rows.length === 0) return true;
  const user = await s.rows(SELECT_USER_OF_TOKEN, [token]);
  if (user.rows.length === 0) return false;
  const codigo = user.rows[0][0];
  if ((await s.rows(SELECT_RIGHTS, [codigo])).rows.length === 0) return true;
  return (await s.rows(SELECT_RIGHT_OF_ROUTE, [codigo, route])).rows.length > 0;
}

async function routePermission(req, res, next) {
  const token = req.get('token');
  if (token === undefined) return next();
  let allowed = false;
  try {
    allowed = await withService((s) => acessoMetodo(s, req.path.slice(1).toUpperCase(), token));
  } catch (e) {
    // A check that cannot be made does not let the request through.
  }
  return allowed ? next() : refuse(res, 'Não autorizado.');
}

// "000001; 000002" → ["000001", "000002"]
function codeList(text) {
  return text.split(';').map((c) => c.trim().toUpperCase()).filter((c) => c !== '');
}

async function getCor(req, res) {
  const pathCode = req.params.cor || '';
  const codes = codeList(pathCode.trim() !== '' ? pathCode : queryParam(req, 'cor'));
  const pagina = toInt(queryParam(req, 'pagina'), 1);
  const offset = toInt(queryParam(req, 'offset'), 300);
  try {
    const answer = await withService(async (s) => {
      let sql = `SELECT * FROM ${s.dbLocal('CADCOR', queryParam(req, 'empresa'))}`;
      if (codes.length > 0) sql += ` WHERE COR IN (${codes.map((_, i) => `$${i + 1}`).join(', ')})`;
      const result = await s.rows(sql, codes);
      const skip = Math.max(0, (pagina - 1) * offset);
      const page = offset < 0 ? result.rows.slice(skip) : result.rows.slice(skip, skip + offset);
      if (page.length === 0) throw new Error('Nenhum registro encontrado.');
      return rowsToJson(result, page);
    });
    res.json(answer);
  } catch (e) {
    sendError(res, 400, 'method-error-400', `Não foi possível buscar cor: ${e.message}`);
  }
}

const app = express();
app.set('etag', false);
app.disable('x-powered-by');

// Answered before the filters: the token and permission checks exempt it.
app.get('/TesteConexao', (req, res) => {
  res.type('application/json').send(FIXED_ANSWER);
});
app.use(validateToken, routePermission);
app.get(['/Cor', '/Cor/:cor', '/CorLista'], getCor);

const port = Number(process.env.PORT) || 9100;
const server = app.listen(port, '127.0.0.1', () => console.log(`listening on ${port} (${process.env.BENCH_MODE || 'pool'})`));
server.on('error', (e) => {
  console.error(`cannot listen on ${port}: ${e.message}`);
  process.exit(1);
});
