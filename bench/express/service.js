'use strict';
// A service object as NAVROServidorAPL's request pipeline creates them: each
// one takes a database connection of its own (borrowed from a pg.Pool, or a
// new pg.Client when BENCH_MODE=connect) and reads the local-table list
// before its first statement. A checked request creates three: the token
// filter's, the permission filter's and the handler's.
//
// The connection settings come from libpq's environment variables (PGHOST,
// PGPORT, PGUSER, PGPASSWORD, PGDATABASE), which node-postgres reads itself.

const pg = require('pg');

const SELECT_ARQLOCAL = 'SELECT ARQUIVO FROM ARQLOCAL ORDER BY ARQUIVO';

const pooled = (process.env.BENCH_MODE || 'pool') === 'pool';
const pool = pooled ? new pg.Pool({ max: Number(process.env.BENCH_POOL_MAX) || 16 }) : null;
// A pooled connection that breaks while idle is dropped by the pool; the
// event must have a listener or it would end the process.
if (pool) pool.on('error', () => {});

const DEFAULT_COMPANY = process.env.BENCH_EMPRESA || '001';
const IDENTIFIER = /^[A-Za-z0-9_$]+$/;

// ARQUIVO without its company suffix: CADCOR_001 → CADCOR; CADCOR_999 keeps it.
function localKey(arquivo) {
  const m = /^(.*)_(\d{3})$/.exec(arquivo);
  return (m && m[2] !== '999' ? m[1] : arquivo).toUpperCase();
}

function checkIdentifier(text, what) {
  if (!IDENTIFIER.test(text)) throw new Error(`${what} inválido: ${text}`);
}

class ServiceObject {
  constructor(client) {
    this.client = client;
    this.local = new Map();
    this.broken = null;  // the failure that makes the connection unfit for reuse
  }

  static async open() {
    let client;
    if (pool) {
      client = await pool.connect();
    } else {
      client = new pg.Client();
      client.on('error', () => {});  // reported by the statement that meets it
      await client.connect();
    }
    const service = new ServiceObject(client);
    try {
      const rows = await service.rows(SELECT_ARQLOCAL);
      for (const [arquivo] of rows.rows) service.local.set(localKey(arquivo), arquivo);
    } catch (e) {
      service.close();
      throw e;
    }
    return service;
  }

  // Rows as arrays of values; values are bound parameters ($1, $2...).
  async rows(text, values) {
    try {
      return await this.client.query({ text, values, rowMode: 'array' });
    } catch (e) {
      if (isConnectionFailure(e)) this.broken = e;
      throw e;
    }
  }

  // The physical name of a logical table: a company-independent table as
  // ARQLOCAL names it, otherwise the table of the company ("CADCOR_001").
  dbLocal(table, company) {
    const local = this.local.get(table.toUpperCase());
    if (local) return local;
    checkIdentifier(table, 'Nome de tabela');
    const emp = company || DEFAULT_COMPANY;
    checkIdentifier(emp, 'Código de empresa');
    return table + (emp.startsWith('_') ? '' : '_') + emp;
  }

  // Gives the connection back (pooled; a broken one is discarded) or closes it.
  close() {
    if (pool) this.client.release(this.broken || undefined);
    else this.client.end().catch(() => {});
  }
}

// A failure of the connection itself rather than of one statement: no answer
// from the server, or a connection-class SQLSTATE (08..., 57P...).
function isConnectionFailure(e) {
  if (!(e instanceof pg.DatabaseError)) return true;
  return typeof e.code === 'string' && (e.code.startsWith('08') || e.code.startsWith('57P'));
}

// Runs work(service) on a service object of its own and closes it after.
async function withService(work) {
  const service = await ServiceObject.open();
  try {
    return await work(service);
  } finally {
    service.close();
  }
}

module.exports = { withService };
