// Writes real zip files for the fixture homes: each entry deflated (or stored when that is not
// smaller), with its CRC-32, local headers, the central directory and its end record. Small
// files only (no Zip64).
import { crc32, deflateRawSync } from "node:zlib";

export type ZipEntries = Record<string, string | Uint8Array>;

function u16(value: number): Buffer {
    const buffer = Buffer.alloc(2);
    buffer.writeUInt16LE(value);
    return buffer;
}

function u32(value: number): Buffer {
    const buffer = Buffer.alloc(4);
    buffer.writeUInt32LE(value >>> 0);
    return buffer;
}

export function zipBytes(entries: ZipEntries): Buffer {
    const locals: Buffer[] = [];
    const centrals: Buffer[] = [];
    let offset = 0;
    for (const [name, content] of Object.entries(entries)) {
        const data = Buffer.from(typeof content === "string" ? Buffer.from(content, "utf8") : content);
        const deflated = deflateRawSync(data);
        const stored = deflated.length >= data.length;
        const body = stored ? data : deflated;
        const fileName = Buffer.from(name, "utf8");
        const shared = Buffer.concat([
            u16(20), // version needed
            u16(0x0800), // UTF-8 names
            u16(stored ? 0 : 8),
            u16(0), // time
            u16(0x21), // date: 1980-01-01
            u32(crc32(data)),
            u32(body.length),
            u32(data.length),
            u16(fileName.length),
            u16(0), // extra field
        ]);
        const local = Buffer.concat([u32(0x04034b50), shared, fileName, body]);
        centrals.push(
            Buffer.concat([
                u32(0x02014b50),
                u16(20), // made by
                shared,
                u16(0), // comment
                u16(0), // disk
                u16(0), // internal attributes
                u32(0), // external attributes
                u32(offset),
                fileName,
            ]),
        );
        locals.push(local);
        offset += local.length;
    }
    const central = Buffer.concat(centrals);
    const end = Buffer.concat([
        u32(0x06054b50),
        u16(0),
        u16(0),
        u16(centrals.length),
        u16(centrals.length),
        u32(central.length),
        u32(offset),
        u16(0),
    ]);
    return Buffer.concat([...locals, central, end]);
}
