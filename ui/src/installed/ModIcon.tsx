// A mod's icon from the back end's icon store, loaded lazily, or the first letter of its name.
// The address is only ever made from the mod's icon key.

import type { Os } from "../bindings";
import { iconUrl } from "../lib/iconUrl";

export interface ModIconProps {
    os: Os;
    iconKey: string | null;
    name: string;
    size: number;
}

export function ModIcon({ os, iconKey, name, size }: ModIconProps) {
    if (iconKey) {
        return (
            <img
                className="mod-icon"
                src={iconUrl(os, iconKey)}
                alt=""
                loading="lazy"
                width={size}
                height={size}
            />
        );
    }
    return (
        <span className="mod-icon mod-icon--letter" aria-hidden="true" style={{ width: size, height: size }}>
            {name.charAt(0).toUpperCase()}
        </span>
    );
}
