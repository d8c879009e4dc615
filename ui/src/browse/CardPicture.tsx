// A mod's picture from an address of the catalogue or the Mod DB, loaded lazily; without one, or
// when it fails to load, the first letter of the name in capitals. The address only ever goes
// into the picture's source, and the browser's own dragging of it is off.

import { useState } from "react";

export interface CardPictureProps {
    src: string | null;
    name: string;
    className?: string;
}

function Picture({ src, name, className }: CardPictureProps) {
    const [failed, setFailed] = useState(false);
    const classes = `mod-picture${className ? ` ${className}` : ""}`;
    if (!src || failed) {
        return (
            <span className={`${classes} mod-picture--letter`} aria-hidden="true">
                {name.charAt(0).toUpperCase()}
            </span>
        );
    }
    return (
        <img
            className={classes}
            src={src}
            alt=""
            loading="lazy"
            draggable={false}
            onError={() => setFailed(true)}
        />
    );
}

export function CardPicture(props: CardPictureProps) {
    // A new address starts without the old one's failure.
    return <Picture key={props.src ?? ""} {...props} />;
}
