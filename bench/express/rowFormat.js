'use strict';
// Rows as the ERP's JSON answers carry them: lower-case keys in column order,
// dates as "DD/MM/YYYY", a null text or date as "", a null number as 0, a
// time as "hh:nn:ss" (a null time stays null).

const pg = require('pg');

const OID = {
  bool: 16, int8: 20, int2: 21, int4: 23, oid: 26, float4: 700, float8: 701, money: 790,
  date: 1082, time: 1083, timestamp: 1114, timestamptz: 1184, numeric: 1700,
};

// Dates and times arrive as the server's text: no time-zone arithmetic on the way.
for (const oid of [OID.date, OID.time, OID.timestamp, OID.timestamptz]) pg.types.setTypeParser(oid, (text) => text);

const NUMBERS = new Set([OID.int8, OID.int2, OID.int4, OID.oid, OID.float4, OID.float8, OID.money, OID.numeric]);
const DATES = new Set([OID.date, OID.timestamp, OID.timestamptz]);

// "YYYY-MM-DD..." → "DD/MM/YYYY".
function dateText(text) {
  return `${text.slice(8, 10)}/${text.slice(5, 7)}/${text.slice(0, 4)}`;
}

function cell(value, type) {
  if (NUMBERS.has(type)) return value === null ? 0 : Number(value);
  if (type === OID.bool) return value === null ? false : value;
  if (DATES.has(type)) return value === null ? '' : dateText(value);
  if (type === OID.time) return value === null ? null : value.slice(0, 8);
  return value === null ? '' : String(value);
}

// The rows of a result read with rowMode "array", as an array of objects.
function rowsToJson(result, rows) {
  const columns = result.fields.map((f) => ({ key: f.name.toLowerCase(), type: f.dataTypeID }));
  return rows.map((row) => {
    const out = {};
    columns.forEach((c, i) => { out[c.key] = cell(row[i], c.type); });
    return out;
  });
}

module.exports = { rowsToJson };
