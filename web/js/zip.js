// A .zip archive of several files, written here: stored entries (no compression) with their
// CRC-32, names in UTF-8, one fixed date so that the same files give the same archive.
(function () {
    'use strict';

    const table = new Uint32Array(256);
    for (let n = 0; n < 256; n++) {
        let c = n;
        for (let k = 0; k < 8; k++) {
            c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
        }
        table[n] = c >>> 0;
    }

    // The CRC-32 of zip and PNG (polynomial 0xEDB88320, reflected).
    function crc32(bytes) {
        let c = 0xffffffff;
        for (let i = 0; i < bytes.length; i++) {
            c = table[(c ^ bytes[i]) & 0xff] ^ (c >>> 8);
        }
        return (c ^ 0xffffffff) >>> 0;
    }

    const kDosTime = 0; // 00:00:00
    const kDosDate = (2000 - 1980) << 9 | 1 << 5 | 1; // 2000-01-01

    // entries: [{name, bytes: Uint8Array}], names unique. A Uint8Array of the archive.
    function zip(entries) {
        const encoder = new TextEncoder();
        const parts = [];
        const central = [];
        let offset = 0;
        for (const entry of entries) {
            const name = encoder.encode(entry.name);
            const crc = crc32(entry.bytes);
            const size = entry.bytes.length;
            const local = new DataView(new ArrayBuffer(30));
            local.setUint32(0, 0x04034b50, true);
            local.setUint16(4, 20, true); // version needed: 2.0
            local.setUint16(6, 0x0800, true); // the name is UTF-8
            local.setUint16(8, 0, true); // stored
            local.setUint16(10, kDosTime, true);
            local.setUint16(12, kDosDate, true);
            local.setUint32(14, crc, true);
            local.setUint32(18, size, true);
            local.setUint32(22, size, true);
            local.setUint16(26, name.length, true);
            local.setUint16(28, 0, true);
            parts.push(new Uint8Array(local.buffer), name, entry.bytes);

            const record = new DataView(new ArrayBuffer(46));
            record.setUint32(0, 0x02014b50, true);
            record.setUint16(4, 20, true); // made by: 2.0
            record.setUint16(6, 20, true);
            record.setUint16(8, 0x0800, true);
            record.setUint16(10, 0, true);
            record.setUint16(12, kDosTime, true);
            record.setUint16(14, kDosDate, true);
            record.setUint32(16, crc, true);
            record.setUint32(20, size, true);
            record.setUint32(24, size, true);
            record.setUint16(28, name.length, true);
            record.setUint16(30, 0, true); // extra
            record.setUint16(32, 0, true); // comment
            record.setUint16(34, 0, true); // disk
            record.setUint16(36, 0, true); // internal attributes
            record.setUint32(38, 0, true); // external attributes
            record.setUint32(42, offset, true);
            central.push(new Uint8Array(record.buffer), name);
            offset += 30 + name.length + size;
        }
        const centralSize = central.reduce((sum, part) => sum + part.length, 0);
        const end = new DataView(new ArrayBuffer(22));
        end.setUint32(0, 0x06054b50, true);
        end.setUint16(8, entries.length, true);
        end.setUint16(10, entries.length, true);
        end.setUint32(12, centralSize, true);
        end.setUint32(16, offset, true);
        const all = parts.concat(central, [new Uint8Array(end.buffer)]);
        const archive = new Uint8Array(all.reduce((sum, part) => sum + part.length, 0));
        let at = 0;
        for (const part of all) {
            archive.set(part, at);
            at += part.length;
        }
        return archive;
    }

    window.taveloZip = { zip, crc32 };
})();
