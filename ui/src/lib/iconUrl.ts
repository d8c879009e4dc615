// Address of an installed mod's icon, served by the back end from memory under its icon key.
// Windows web views reach custom schemes through an http host; elsewhere the scheme is used as is.
// The key needs no escaping, so it is used unchanged.

export function iconUrl(os: string, iconKey: string): string {
    return os === "windows"
        ? `http://tovrin.localhost/icon/${iconKey}`
        : `tovrin://localhost/icon/${iconKey}`;
}
